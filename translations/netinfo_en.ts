<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_GB" sourcelanguage="en">
<context>
    <name>HostCore</name>
    <message>
        <source>IDS_NO</source>
        <translation>No</translation>
    </message>
    <message>
        <source>IDS_OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>IDS_YES</source>
        <translation>Yes</translation>
    </message>
</context>
<context>
    <name>NetInfoHost</name>
    <message>
        <source>IDS_HOST_ABOUT_TEXT</source>
        <translation>Shows the live speeds, the stored volumes and the usage limits of the mobile-broadband device.</translation>
    </message>
    <message>
        <source>IDS_HOST_ABOUT_TITLE</source>
        <translation>About Network Information</translation>
    </message>
    <message>
        <source>IDS_HOST_ACTION_ABOUT</source>
        <translation>&amp;About</translation>
    </message>
    <message>
        <source>IDS_HOST_ACTION_CONNECT</source>
        <translation>&amp;Connect</translation>
    </message>
    <message>
        <source>IDS_HOST_ACTION_DISCONNECT</source>
        <translation>&amp;Disconnect</translation>
    </message>
    <message>
        <source>IDS_HOST_ACTION_QUIT</source>
        <translation>&amp;Quit</translation>
    </message>
    <message>
        <source>IDS_HOST_ACTION_SETTINGS</source>
        <translation>&amp;Settings…</translation>
    </message>
    <message>
        <source>IDS_HOST_CANCEL</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>IDS_HOST_MENU_CONNECTION</source>
        <translation>&amp;Connection</translation>
    </message>
    <message>
        <source>IDS_HOST_MENU_FILE</source>
        <translation>&amp;File</translation>
    </message>
    <message>
        <source>IDS_HOST_MENU_HELP</source>
        <translation>&amp;Help</translation>
    </message>
    <message>
        <source>IDS_HOST_MENU_LANGUAGE</source>
        <translation>&amp;Language</translation>
    </message>
    <message>
        <source>IDS_HOST_OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>IDS_HOST_SETTINGS_TITLE</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>IDS_HOST_STATE_CONNECTED</source>
        <translation>Connected</translation>
    </message>
    <message>
        <source>IDS_HOST_STATE_DISCONNECTED</source>
        <translation>Disconnected</translation>
    </message>
    <message>
        <source>IDS_HOST_WINDOW_TITLE</source>
        <translation>Network Information</translation>
    </message>
</context>
<context>
    <name>NetInfoUIExPlugin</name>
    <message>
        <source>IDC_BTN_SETLIMIT</source>
        <translation>Set limit</translation>
    </message>
    <message>
        <source>IDC_RADIO_WEEKLY</source>
        <translation>Weekly, from</translation>
    </message>
    <message>
        <source>IDC_STA_TIMEVOLUME</source>
        <translation>Connection time used:</translation>
    </message>
    <message>
        <source>IDC_VOLUMENOTES</source>
        <translation>The figures are approximate and may differ from your operator's.</translation>
    </message>
    <message>
        <source>IDS_BAR_USED_OF_LIMIT</source>
        <translation>%1 of %2</translation>
    </message>
    <message>
        <source>IDS_BOX_TIMEWARNAFTER</source>
        <translation>You have reached your connection time limit.</translation>
    </message>
    <message>
        <source>IDS_BOX_TIMEWARNBEFORE</source>
        <translation>Your connection time is close to its limit.</translation>
    </message>
    <message>
        <source>IDS_BOX_WARNAFTER</source>
        <translation>You have reached your data volume limit.</translation>
    </message>
    <message>
        <source>IDS_BOX_WARNBEFORE</source>
        <translation>You have used the set share of your data volume limit.</translation>
    </message>
    <message>
        <source>IDS_BOX_WARNIDOK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>IDS_BOX_WARNTITLE</source>
        <translation>Usage warning</translation>
    </message>
    <message>
        <source>IDS_BTN_RESET</source>
        <translation>Reset</translation>
    </message>
    <message>
        <source>IDS_CHK_AFTER</source>
        <translation>Warn when a limit is reached</translation>
    </message>
    <message>
        <source>IDS_CHK_BEFORE</source>
        <translation>Warn when this share of the data limit is used</translation>
    </message>
    <message>
        <source>IDS_CHK_SET</source>
        <translation>Start again every period</translation>
    </message>
    <message>
        <source>IDS_CHK_VOLUME</source>
        <translation>Data volume limit</translation>
    </message>
    <message>
        <source>IDS_CLEAR_VOLUME</source>
        <translation>Clear statistics</translation>
    </message>
    <message>
        <source>IDS_COLLAPSE_ALL</source>
        <translation>Collapse all</translation>
    </message>
    <message>
        <source>IDS_CONFIRM</source>
        <translation>Confirm</translation>
    </message>
    <message>
        <source>IDS_DIALUP_TRANSFER</source>
        <translation>Dial-up</translation>
    </message>
    <message>
        <source>IDS_DISCONNECTDIALUP</source>
        <translation>Disconnect the dial-up connection</translation>
    </message>
    <message>
        <source>IDS_EXPAND_ALL</source>
        <translation>Expand all</translation>
    </message>
    <message>
        <source>IDS_FRIDAY</source>
        <translation>Friday</translation>
    </message>
    <message>
        <source>IDS_GRP_RECURRENCE</source>
        <translation>Recurrence</translation>
    </message>
    <message>
        <source>IDS_GRP_SETLIMIT</source>
        <translation>Limits</translation>
    </message>
    <message>
        <source>IDS_GRP_SETPERIOD</source>
        <translation>Counting period</translation>
    </message>
    <message>
        <source>IDS_GRP_SETWARNINGS</source>
        <translation>Warnings</translation>
    </message>
    <message>
        <source>IDS_INPUT_DATA_VOLUME</source>
        <translation>Please enter a data volume limit.</translation>
    </message>
    <message>
        <source>IDS_INPUT_DATA_WARN_PERCENTAGE</source>
        <translation>Please enter the percentage at which to warn.</translation>
    </message>
    <message>
        <source>IDS_INPUT_TIME_VOLUME_LIMIT</source>
        <translation>Please enter a connection time limit in hours.</translation>
    </message>
    <message>
        <source>IDS_MONDAY</source>
        <translation>Monday</translation>
    </message>
    <message>
        <source>IDS_NO</source>
        <translation>No</translation>
    </message>
    <message>
        <source>IDS_NOTES</source>
        <translation>Notes</translation>
    </message>
    <message>
        <source>IDS_OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>IDS_PROPMT</source>
        <translation>Note</translation>
    </message>
    <message>
        <source>IDS_RADIO_DAILY</source>
        <translation>Daily</translation>
    </message>
    <message>
        <source>IDS_RADIO_MONTHLY</source>
        <translation>Monthly, from day</translation>
    </message>
    <message>
        <source>IDS_RESET_ALLDATA</source>
        <translation>Reset all</translation>
    </message>
    <message>
        <source>IDS_RESET_QUERY</source>
        <translation>Reset all stored statistics? This cannot be undone.</translation>
    </message>
    <message>
        <source>IDS_SATURDAY</source>
        <translation>Saturday</translation>
    </message>
    <message>
        <source>IDS_SETTINGS_NOT_SAVED</source>
        <translation>The settings could not be saved.</translation>
    </message>
    <message>
        <source>IDS_SETTING_NAME</source>
        <translation>Usage limits</translation>
    </message>
    <message>
        <source>IDS_STAT_MAX</source>
        <translation>Data volume up to 999999, connection time up to 99999 hours. The statistics are approximate.</translation>
    </message>
    <message>
        <source>IDS_STA_STARTDATE</source>
        <translation>Count from:</translation>
    </message>
    <message>
        <source>IDS_STA_TOTALVOLUME</source>
        <translation>Data volume used:</translation>
    </message>
    <message>
        <source>IDS_SUNDAY</source>
        <translation>Sunday</translation>
    </message>
    <message>
        <source>IDS_THURSDAY</source>
        <translation>Thursday</translation>
    </message>
    <message>
        <source>IDS_TREE_DAILY</source>
        <translation>Today</translation>
    </message>
    <message>
        <source>IDS_TREE_DATA</source>
        <translation>Volume:</translation>
    </message>
    <message>
        <source>IDS_TREE_DOWNLOAD</source>
        <translation>Download</translation>
    </message>
    <message>
        <source>IDS_TREE_DOWNLOADED_DATA</source>
        <translation>Downloaded:</translation>
    </message>
    <message>
        <source>IDS_TREE_MONTHLY</source>
        <translation>This month</translation>
    </message>
    <message>
        <source>IDS_TREE_SPEED</source>
        <translation>Speed:</translation>
    </message>
    <message>
        <source>IDS_TREE_STATISTICS</source>
        <translation>Statistics</translation>
    </message>
    <message>
        <source>IDS_TREE_TIME_LASTRESET</source>
        <translation>Last reset:</translation>
    </message>
    <message>
        <source>IDS_TREE_TIME_TRANSFER</source>
        <translation>Duration:</translation>
    </message>
    <message>
        <source>IDS_TREE_TRANSFER</source>
        <translation>Transfer</translation>
    </message>
    <message>
        <source>IDS_TREE_UPLOAD</source>
        <translation>Upload</translation>
    </message>
    <message>
        <source>IDS_TREE_UPLOADED_DATA</source>
        <translation>Uploaded:</translation>
    </message>
    <message>
        <source>IDS_TREE_YEARLY</source>
        <translation>This year</translation>
    </message>
    <message>
        <source>IDS_TRENDS_DOWNLOAD_SPEED</source>
        <translation>Download speed</translation>
    </message>
    <message>
        <source>IDS_TRENDS_SPEED</source>
        <translation>Speed (%s)</translation>
    </message>
    <message>
        <source>IDS_TRENDS_UPLOAD_SPEED</source>
        <translation>Upload speed</translation>
    </message>
    <message>
        <source>IDS_TUESDAY</source>
        <translation>Tuesday</translation>
    </message>
    <message>
        <source>IDS_UNIT_B</source>
        <translation>B</translation>
    </message>
    <message>
        <source>IDS_UNIT_GB</source>
        <translation>GB</translation>
    </message>
    <message>
        <source>IDS_UNIT_HOURS</source>
        <translation>hours</translation>
    </message>
    <message>
        <source>IDS_UNIT_KB</source>
        <translation>KB</translation>
    </message>
    <message>
        <source>IDS_UNIT_KBITPS</source>
        <translation>kbit/s</translation>
    </message>
    <message>
        <source>IDS_UNIT_KBPS</source>
        <translation>KB/s</translation>
    </message>
    <message>
        <source>IDS_UNIT_MB</source>
        <translation>MB</translation>
    </message>
    <message>
        <source>IDS_UNIT_MBITPS</source>
        <translation>Mbit/s</translation>
    </message>
    <message>
        <source>IDS_UNIT_MBPS</source>
        <translation>MB/s</translation>
    </message>
    <message>
        <source>IDS_VOLUME_LIMIT</source>
        <translation>Connection time limit</translation>
    </message>
    <message>
        <source>IDS_WEDNESAY</source>
        <translation>Wednesday</translation>
    </message>
    <message>
        <source>IDS_WLAN_TRANSFER</source>
        <translation>WLAN</translation>
    </message>
    <message>
        <source>IDS_YES</source>
        <translation>Yes</translation>
    </message>
</context>
</TS>
