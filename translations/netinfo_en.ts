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
        <source>IDS_HOST_DEVICE_IFACE</source>
        <translation>Network interface %1</translation>
    </message>
    <message>
        <source>IDS_HOST_DEVICE_NONE</source>
        <translation>No device</translation>
    </message>
    <message>
        <source>IDS_HOST_DEVICE_SIM</source>
        <translation>Simulated modem</translation>
    </message>
    <message>
        <source>IDS_HOST_DEVICE_TEST</source>
        <translation>Test device</translation>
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
        <source>IDS_HOST_NOTIFY_ACTION_DISCONNECT</source>
        <translation>Disconnect</translation>
    </message>
    <message>
        <source>IDS_HOST_NOTIFY_ACTION_SHOW</source>
        <translation>Show window</translation>
    </message>
    <message>
        <source>IDS_HOST_NOTIFY_CONNECTION_LOST</source>
        <translation>Connection lost</translation>
    </message>
    <message>
        <source>IDS_HOST_NOTIFY_CONNECTION_LOST_TEXT</source>
        <translation>The mobile-broadband connection ended without being asked to.</translation>
    </message>
    <message>
        <source>IDS_HOST_NOTIFY_LIMIT_DISCONNECT</source>
        <translation>Disconnected at the usage limit</translation>
    </message>
    <message>
        <source>IDS_HOST_NOTIFY_LIMIT_DISCONNECT_TEXT</source>
        <translation>The connection was ended, as chosen for the usage warning.</translation>
    </message>
    <message>
        <source>IDS_HOST_NOTIFY_LIMIT_NEAR</source>
        <translation>Usage limit nearly reached</translation>
    </message>
    <message>
        <source>IDS_HOST_NOTIFY_LIMIT_REACHED</source>
        <translation>Usage limit reached</translation>
    </message>
    <message>
        <source>IDS_HOST_NOTICE_HISTORY_BUSY</source>
        <translation>Another program holds the history file; the traffic is kept until it can be written.</translation>
    </message>
    <message>
        <source>IDS_HOST_NOTICE_HISTORY_DISK_FULL</source>
        <translation>The disk is full; the traffic is kept until the history can be written.</translation>
    </message>
    <message>
        <source>IDS_HOST_NOTICE_HISTORY_FAILED</source>
        <translation>The history cannot be written (%1); the traffic is kept until it can be.</translation>
    </message>
    <message>
        <source>IDS_HOST_NOTICE_HISTORY_IN_USE</source>
        <translation>The history file is in use by process %1; the traffic is kept until it can be written.</translation>
    </message>
    <message>
        <source>IDS_HOST_NOTICE_HISTORY_NEW</source>
        <translation>The history file was deleted or replaced; counting goes on in the file now there.</translation>
    </message>
    <message>
        <source>IDS_HOST_NOTICE_HISTORY_READ_ONLY</source>
        <translation>The history file is read-only; the traffic is kept until it can be written.</translation>
    </message>
    <message>
        <source>IDS_HOST_NOTICE_TRANSLATION</source>
        <translation>The %1 translation cannot be used; it is damaged or missing.</translation>
    </message>
    <message>
        <source>IDS_HOST_NOTICE_WAITING</source>
        <translation>Waiting for %1</translation>
    </message>
    <message>
        <source>IDS_HOST_MODEM_CONNECTED</source>
        <translation>Connected</translation>
    </message>
    <message>
        <source>IDS_HOST_MODEM_CONNECTING</source>
        <translation>Connecting</translation>
    </message>
    <message>
        <source>IDS_HOST_MODEM_COUNTED_BY_MODEM</source>
        <translation>Traffic from the modem's own statistics, renewed every 30 seconds</translation>
    </message>
    <message>
        <source>IDS_HOST_MODEM_COUNTED_FROM</source>
        <translation>Traffic counted on %1</translation>
    </message>
    <message>
        <source>IDS_HOST_MODEM_DISABLED</source>
        <translation>Switched off</translation>
    </message>
    <message>
        <source>IDS_HOST_MODEM_DISABLING</source>
        <translation>Switching off</translation>
    </message>
    <message>
        <source>IDS_HOST_MODEM_DISCONNECTING</source>
        <translation>Disconnecting</translation>
    </message>
    <message>
        <source>IDS_HOST_MODEM_ENABLED</source>
        <translation>Not registered</translation>
    </message>
    <message>
        <source>IDS_HOST_MODEM_ENABLING</source>
        <translation>Switching on</translation>
    </message>
    <message>
        <source>IDS_HOST_MODEM_FAILED</source>
        <translation>Modem failed</translation>
    </message>
    <message>
        <source>IDS_HOST_MODEM_INITIALIZING</source>
        <translation>Starting up</translation>
    </message>
    <message>
        <source>IDS_HOST_MODEM_LOCKED</source>
        <translation>SIM locked</translation>
    </message>
    <message>
        <source>IDS_HOST_MODEM_NETWORKMANAGER</source>
        <translation>through NetworkManager</translation>
    </message>
    <message>
        <source>IDS_HOST_MODEM_NONE</source>
        <translation>No modem found</translation>
    </message>
    <message>
        <source>IDS_HOST_MODEM_NOT_COUNTED</source>
        <translation>No traffic counters for this connection</translation>
    </message>
    <message>
        <source>IDS_HOST_MODEM_NOT_RUNNING</source>
        <translation>ModemManager is not running</translation>
    </message>
    <message>
        <source>IDS_HOST_MODEM_NO_BUS</source>
        <translation>System bus not available</translation>
    </message>
    <message>
        <source>IDS_HOST_MODEM_REFUSED</source>
        <translation>Refused: %1</translation>
    </message>
    <message>
        <source>IDS_HOST_MODEM_REGISTERED</source>
        <translation>Registered</translation>
    </message>
    <message>
        <source>IDS_HOST_MODEM_SEARCHING</source>
        <translation>Searching for a network</translation>
    </message>
    <message>
        <source>IDS_HOST_MODEM_SIGNAL</source>
        <translation>%1 %</translation>
    </message>
    <message>
        <source>IDS_HOST_MODEM_UNKNOWN</source>
        <translation>Modem state unknown</translation>
    </message>
    <message>
        <source>IDS_HOST_OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>IDS_HOST_SETTINGS_AUTOSTART</source>
        <translation>Start at login, hidden in the tray</translation>
    </message>
    <message>
        <source>IDS_HOST_SETTINGS_AUTOSTART_FAILED</source>
        <translation>The start at login could not be changed: %1</translation>
    </message>
    <message>
        <source>IDS_HOST_SETTINGS_DESKTOP</source>
        <translation>Desktop</translation>
    </message>
    <message>
        <source>IDS_HOST_SETTINGS_APN</source>
        <translation>Access point name (APN):</translation>
    </message>
    <message>
        <source>IDS_HOST_SETTINGS_APN_HINT</source>
        <translation>empty: the modem and the network choose</translation>
    </message>
    <message>
        <source>IDS_HOST_SETTINGS_MODEM</source>
        <translation>Mobile broadband</translation>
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
        <source>IDS_HOST_TRAY_HIDE</source>
        <translation>&amp;Hide window</translation>
    </message>
    <message>
        <source>IDS_HOST_TRAY_SHOW</source>
        <translation>&amp;Show window</translation>
    </message>
    <message>
        <source>IDS_HOST_TRAY_SPEEDS</source>
        <translation>Up %1 · Down %2</translation>
    </message>
    <message>
        <source>IDS_HOST_TRAY_SPEED_UNIT</source>
        <translation>%1/s</translation>
    </message>
    <message>
        <source>IDS_HOST_TRAY_STILL_RUNNING</source>
        <translation>Still counting in the tray; Quit is in the tray menu.</translation>
    </message>
    <message>
        <source>IDS_HOST_WINDOW_TITLE</source>
        <translation>Network Information</translation>
    </message>
    <message>
        <source>IDS_HOST_ACTION_HISTORY</source>
        <translation>Usage &amp;history…</translation>
    </message>
    <message>
        <source>IDS_HOST_HISTORY_TITLE</source>
        <translation>Usage history</translation>
    </message>
    <message>
        <source>IDS_HOST_HISTORY_VIEW_PERIOD</source>
        <translation>This period, by day</translation>
    </message>
    <message>
        <source>IDS_HOST_HISTORY_VIEW_MONTHS</source>
        <translation>Last 12 months</translation>
    </message>
    <message>
        <source>IDS_HOST_HISTORY_VIEW_HOURS</source>
        <translation>Last 24 hours</translation>
    </message>
    <message>
        <source>IDS_HOST_HISTORY_UPLOAD</source>
        <translation>Upload</translation>
    </message>
    <message>
        <source>IDS_HOST_HISTORY_DOWNLOAD</source>
        <translation>Download</translation>
    </message>
    <message>
        <source>IDS_HOST_HISTORY_PERIOD_USE</source>
        <translation>Used in the period</translation>
    </message>
    <message>
        <source>IDS_HOST_HISTORY_LIMIT</source>
        <translation>Limit</translation>
    </message>
    <message>
        <source>IDS_HOST_HISTORY_PACE</source>
        <translation>At this pace</translation>
    </message>
    <message>
        <source>IDS_HOST_HISTORY_COLUMN_TIME</source>
        <translation>Time</translation>
    </message>
    <message>
        <source>IDS_HOST_HISTORY_COLUMN_DOWNLOADED</source>
        <translation>Downloaded</translation>
    </message>
    <message>
        <source>IDS_HOST_HISTORY_COLUMN_UPLOADED</source>
        <translation>Uploaded</translation>
    </message>
    <message>
        <source>IDS_HOST_HISTORY_COLUMN_TOTAL</source>
        <translation>Total</translation>
    </message>
    <message>
        <source>IDS_HOST_HISTORY_COLUMN_CONNECTED</source>
        <translation>Connected</translation>
    </message>
    <message>
        <source>IDS_HOST_HISTORY_DURATION</source>
        <translation>%1:%2 h</translation>
    </message>
    <message>
        <source>IDS_HOST_HISTORY_NO_HISTORY</source>
        <translation>This device keeps no history.</translation>
    </message>
    <message>
        <source>IDS_HOST_DEVICE_SIMULATED</source>
        <translation>Simulated modem</translation>
    </message>
    <message>
        <source>IDS_HOST_DEVICE_UNKNOWN</source>
        <translation>Earlier history (device not recorded)</translation>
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
    <message>
        <source>IDS_SHOW_HISTORY</source>
        <translation>Usage history…</translation>
    </message>
    <message>
        <source>IDS_LIMIT_LEFT</source>
        <translation>%1 left</translation>
    </message>
    <message>
        <source>IDS_LIMIT_OVER</source>
        <translation>%1 over</translation>
    </message>
    <message>
        <source>IDS_LIMIT_RESETS</source>
        <translation>resets %1</translation>
    </message>
    <message>
        <source>IDS_LIMIT_SINCE</source>
        <translation>since %1</translation>
    </message>
    <message>
        <source>IDS_LIMIT_RUNS_OUT</source>
        <translation>runs out %1</translation>
    </message>
    <message>
        <source>IDS_LIMIT_PACE</source>
        <translation>at this pace: %1 by then</translation>
    </message>
    <message>
        <source>IDS_LIMIT_PACE_RUNS_OUT</source>
        <translation>at this pace: %1 by then, runs out %2</translation>
    </message>
    <message>
        <source>IDS_LIMIT_PACE_ONLY_RUNS_OUT</source>
        <translation>at this pace it runs out %1</translation>
    </message>
    <message>
        <source>IDS_LIMIT_ALLOWANCE</source>
        <translation>Daily allowance: %1</translation>
    </message>
    <message>
        <source>IDS_LIMIT_DATE</source>
        <translation>d MMM</translation>
    </message>
    <message>
        <source>IDS_BOX_WARN_FIGURES</source>
        <translation>%1 of %2 used since %3</translation>
    </message>
    <message>
        <source>IDS_BOX_WARNPERCENT</source>
        <translation>You have used %1% of your data volume limit.</translation>
    </message>
    <message>
        <source>IDS_STA_EXTRA_WARN</source>
        <translation>Also warn at (%):</translation>
    </message>
    <message>
        <source>IDS_INPUT_EXTRA_WARN</source>
        <translation>Enter the further warning thresholds as percentages from 1 to 99, separated by commas (for example 50,90).</translation>
    </message>
</context>
</TS>
