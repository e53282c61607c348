<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE" sourcelanguage="en">
<context>
    <name>HostCore</name>
    <message>
        <source>IDS_NO</source>
        <translation>Nein</translation>
    </message>
    <message>
        <source>IDS_OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>IDS_YES</source>
        <translation>Ja</translation>
    </message>
</context>
<context>
    <name>NetInfoHost</name>
    <message>
        <source>IDS_HOST_ABOUT_TEXT</source>
        <translation>Zeigt die aktuellen Geschwindigkeiten, die gespeicherten Datenmengen und die Nutzungslimits des Mobilfunkgeräts.</translation>
    </message>
    <message>
        <source>IDS_HOST_ABOUT_TITLE</source>
        <translation>Über Netzwerkinformationen</translation>
    </message>
    <message>
        <source>IDS_HOST_ACTION_ABOUT</source>
        <translation>Ü&amp;ber</translation>
    </message>
    <message>
        <source>IDS_HOST_ACTION_CONNECT</source>
        <translation>&amp;Verbinden</translation>
    </message>
    <message>
        <source>IDS_HOST_ACTION_DISCONNECT</source>
        <translation>&amp;Trennen</translation>
    </message>
    <message>
        <source>IDS_HOST_ACTION_QUIT</source>
        <translation>&amp;Beenden</translation>
    </message>
    <message>
        <source>IDS_HOST_ACTION_SETTINGS</source>
        <translation>&amp;Einstellungen…</translation>
    </message>
    <message>
        <source>IDS_HOST_CANCEL</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>IDS_HOST_DEVICE_IFACE</source>
        <translation>Netzwerkschnittstelle %1</translation>
    </message>
    <message>
        <source>IDS_HOST_DEVICE_NONE</source>
        <translation>Kein Gerät</translation>
    </message>
    <message>
        <source>IDS_HOST_DEVICE_SIM</source>
        <translation>Simuliertes Modem</translation>
    </message>
    <message>
        <source>IDS_HOST_DEVICE_TEST</source>
        <translation>Testgerät</translation>
    </message>
    <message>
        <source>IDS_HOST_MENU_CONNECTION</source>
        <translation>&amp;Verbindung</translation>
    </message>
    <message>
        <source>IDS_HOST_MENU_FILE</source>
        <translation>&amp;Datei</translation>
    </message>
    <message>
        <source>IDS_HOST_MENU_HELP</source>
        <translation>&amp;Hilfe</translation>
    </message>
    <message>
        <source>IDS_HOST_MENU_LANGUAGE</source>
        <translation>&amp;Sprache</translation>
    </message>
    <message>
        <source>IDS_HOST_NOTIFY_ACTION_DISCONNECT</source>
        <translation>Trennen</translation>
    </message>
    <message>
        <source>IDS_HOST_NOTIFY_ACTION_SHOW</source>
        <translation>Fenster anzeigen</translation>
    </message>
    <message>
        <source>IDS_HOST_NOTIFY_CONNECTION_LOST</source>
        <translation>Verbindung verloren</translation>
    </message>
    <message>
        <source>IDS_HOST_NOTIFY_CONNECTION_LOST_TEXT</source>
        <translation>Die Mobilfunkverbindung wurde unerwartet beendet.</translation>
    </message>
    <message>
        <source>IDS_HOST_NOTIFY_LIMIT_DISCONNECT</source>
        <translation>Am Nutzungslimit getrennt</translation>
    </message>
    <message>
        <source>IDS_HOST_NOTIFY_LIMIT_DISCONNECT_TEXT</source>
        <translation>Die Verbindung wurde getrennt, wie für die Nutzungswarnung gewählt.</translation>
    </message>
    <message>
        <source>IDS_HOST_NOTIFY_LIMIT_NEAR</source>
        <translation>Nutzungslimit fast erreicht</translation>
    </message>
    <message>
        <source>IDS_HOST_NOTIFY_LIMIT_REACHED</source>
        <translation>Nutzungslimit erreicht</translation>
    </message>
    <message>
        <source>IDS_HOST_NOTICE_HISTORY_BUSY</source>
        <translation>Ein anderes Programm hält die Verlaufsdatei; der Datenverkehr wird aufbewahrt, bis er geschrieben werden kann.</translation>
    </message>
    <message>
        <source>IDS_HOST_NOTICE_HISTORY_DISK_FULL</source>
        <translation>Der Datenträger ist voll; der Datenverkehr wird aufbewahrt, bis der Verlauf geschrieben werden kann.</translation>
    </message>
    <message>
        <source>IDS_HOST_NOTICE_HISTORY_FAILED</source>
        <translation>Der Verlauf kann nicht geschrieben werden (%1); der Datenverkehr wird aufbewahrt, bis es möglich ist.</translation>
    </message>
    <message>
        <source>IDS_HOST_NOTICE_HISTORY_IN_USE</source>
        <translation>Die Verlaufsdatei wird von Prozess %1 verwendet; der Datenverkehr wird aufbewahrt, bis er geschrieben werden kann.</translation>
    </message>
    <message>
        <source>IDS_HOST_NOTICE_HISTORY_NEW</source>
        <translation>Die Verlaufsdatei wurde gelöscht oder ersetzt; gezählt wird in der Datei weiter, die jetzt dort liegt.</translation>
    </message>
    <message>
        <source>IDS_HOST_NOTICE_HISTORY_READ_ONLY</source>
        <translation>Die Verlaufsdatei ist schreibgeschützt; der Datenverkehr wird aufbewahrt, bis er geschrieben werden kann.</translation>
    </message>
    <message>
        <source>IDS_HOST_NOTICE_TRANSLATION</source>
        <translation>Die Übersetzung %1 kann nicht verwendet werden; sie ist beschädigt oder fehlt.</translation>
    </message>
    <message>
        <source>IDS_HOST_NOTICE_WAITING</source>
        <translation>Warte auf %1</translation>
    </message>
    <message>
        <source>IDS_HOST_MODEM_CONNECTED</source>
        <translation>Verbunden</translation>
    </message>
    <message>
        <source>IDS_HOST_MODEM_CONNECTING</source>
        <translation>Wird verbunden</translation>
    </message>
    <message>
        <source>IDS_HOST_MODEM_COUNTED_BY_MODEM</source>
        <translation>Datenmenge aus der Statistik des Modems, alle 30 Sekunden erneuert</translation>
    </message>
    <message>
        <source>IDS_HOST_MODEM_COUNTED_FROM</source>
        <translation>Datenmenge gezählt an %1</translation>
    </message>
    <message>
        <source>IDS_HOST_MODEM_DISABLED</source>
        <translation>Ausgeschaltet</translation>
    </message>
    <message>
        <source>IDS_HOST_MODEM_DISABLING</source>
        <translation>Wird ausgeschaltet</translation>
    </message>
    <message>
        <source>IDS_HOST_MODEM_DISCONNECTING</source>
        <translation>Wird getrennt</translation>
    </message>
    <message>
        <source>IDS_HOST_MODEM_ENABLED</source>
        <translation>Nicht eingebucht</translation>
    </message>
    <message>
        <source>IDS_HOST_MODEM_ENABLING</source>
        <translation>Wird eingeschaltet</translation>
    </message>
    <message>
        <source>IDS_HOST_MODEM_FAILED</source>
        <translation>Modemfehler</translation>
    </message>
    <message>
        <source>IDS_HOST_MODEM_INITIALIZING</source>
        <translation>Wird gestartet</translation>
    </message>
    <message>
        <source>IDS_HOST_MODEM_LOCKED</source>
        <translation>SIM gesperrt</translation>
    </message>
    <message>
        <source>IDS_HOST_MODEM_NETWORKMANAGER</source>
        <translation>über NetworkManager</translation>
    </message>
    <message>
        <source>IDS_HOST_MODEM_NONE</source>
        <translation>Kein Modem gefunden</translation>
    </message>
    <message>
        <source>IDS_HOST_MODEM_NOT_COUNTED</source>
        <translation>Keine Datenzähler für diese Verbindung</translation>
    </message>
    <message>
        <source>IDS_HOST_MODEM_NOT_RUNNING</source>
        <translation>ModemManager läuft nicht</translation>
    </message>
    <message>
        <source>IDS_HOST_MODEM_NO_BUS</source>
        <translation>Systembus nicht erreichbar</translation>
    </message>
    <message>
        <source>IDS_HOST_MODEM_REFUSED</source>
        <translation>Abgelehnt: %1</translation>
    </message>
    <message>
        <source>IDS_HOST_MODEM_REGISTERED</source>
        <translation>Eingebucht</translation>
    </message>
    <message>
        <source>IDS_HOST_MODEM_SEARCHING</source>
        <translation>Netzsuche</translation>
    </message>
    <message>
        <source>IDS_HOST_MODEM_SIGNAL</source>
        <translation>%1 %</translation>
    </message>
    <message>
        <source>IDS_HOST_MODEM_UNKNOWN</source>
        <translation>Modemzustand unbekannt</translation>
    </message>
    <message>
        <source>IDS_HOST_OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>IDS_HOST_SETTINGS_AUTOSTART</source>
        <translation>Bei der Anmeldung starten, versteckt im Infobereich</translation>
    </message>
    <message>
        <source>IDS_HOST_SETTINGS_AUTOSTART_FAILED</source>
        <translation>Der Start bei der Anmeldung konnte nicht geändert werden: %1</translation>
    </message>
    <message>
        <source>IDS_HOST_SETTINGS_DESKTOP</source>
        <translation>Arbeitsfläche</translation>
    </message>
    <message>
        <source>IDS_HOST_SETTINGS_APN</source>
        <translation>Zugangspunkt (APN):</translation>
    </message>
    <message>
        <source>IDS_HOST_SETTINGS_APN_HINT</source>
        <translation>leer: Modem und Netz wählen</translation>
    </message>
    <message>
        <source>IDS_HOST_SETTINGS_MODEM</source>
        <translation>Mobiles Breitband</translation>
    </message>
    <message>
        <source>IDS_HOST_SETTINGS_TITLE</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>IDS_HOST_STATE_CONNECTED</source>
        <translation>Verbunden</translation>
    </message>
    <message>
        <source>IDS_HOST_STATE_DISCONNECTED</source>
        <translation>Getrennt</translation>
    </message>
    <message>
        <source>IDS_HOST_TRAY_HIDE</source>
        <translation>Fenster &amp;ausblenden</translation>
    </message>
    <message>
        <source>IDS_HOST_TRAY_SHOW</source>
        <translation>Fenster an&amp;zeigen</translation>
    </message>
    <message>
        <source>IDS_HOST_TRAY_SPEEDS</source>
        <translation>Senden %1 · Empfangen %2</translation>
    </message>
    <message>
        <source>IDS_HOST_TRAY_SPEED_UNIT</source>
        <translation>%1/s</translation>
    </message>
    <message>
        <source>IDS_HOST_TRAY_STILL_RUNNING</source>
        <translation>Zählt im Infobereich weiter; Beenden steht im Menü des Symbols.</translation>
    </message>
    <message>
        <source>IDS_HOST_WINDOW_TITLE</source>
        <translation>Netzwerkinformationen</translation>
    </message>
    <message>
        <source>IDS_HOST_ACTION_HISTORY</source>
        <translation>Nutzungs&amp;verlauf…</translation>
    </message>
    <message>
        <source>IDS_HOST_HISTORY_TITLE</source>
        <translation>Nutzungsverlauf</translation>
    </message>
    <message>
        <source>IDS_HOST_HISTORY_VIEW_PERIOD</source>
        <translation>Dieser Zeitraum, nach Tagen</translation>
    </message>
    <message>
        <source>IDS_HOST_HISTORY_VIEW_MONTHS</source>
        <translation>Letzte 12 Monate</translation>
    </message>
    <message>
        <source>IDS_HOST_HISTORY_VIEW_HOURS</source>
        <translation>Letzte 24 Stunden</translation>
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
        <translation>Im Zeitraum verbraucht</translation>
    </message>
    <message>
        <source>IDS_HOST_HISTORY_LIMIT</source>
        <translation>Limit</translation>
    </message>
    <message>
        <source>IDS_HOST_HISTORY_PACE</source>
        <translation>Bei diesem Tempo</translation>
    </message>
    <message>
        <source>IDS_HOST_HISTORY_COLUMN_TIME</source>
        <translation>Zeit</translation>
    </message>
    <message>
        <source>IDS_HOST_HISTORY_COLUMN_DOWNLOADED</source>
        <translation>Heruntergeladen</translation>
    </message>
    <message>
        <source>IDS_HOST_HISTORY_COLUMN_UPLOADED</source>
        <translation>Hochgeladen</translation>
    </message>
    <message>
        <source>IDS_HOST_HISTORY_COLUMN_TOTAL</source>
        <translation>Gesamt</translation>
    </message>
    <message>
        <source>IDS_HOST_HISTORY_COLUMN_CONNECTED</source>
        <translation>Verbunden</translation>
    </message>
    <message>
        <source>IDS_HOST_HISTORY_DURATION</source>
        <translation>%1:%2 Std.</translation>
    </message>
    <message>
        <source>IDS_HOST_HISTORY_NO_HISTORY</source>
        <translation>Dieses Gerät führt keinen Verlauf.</translation>
    </message>
    <message>
        <source>IDS_HOST_DEVICE_SIMULATED</source>
        <translation>Simuliertes Modem</translation>
    </message>
    <message>
        <source>IDS_HOST_DEVICE_UNKNOWN</source>
        <translation>Früherer Verlauf (Gerät nicht erfasst)</translation>
    </message>
</context>
<context>
    <name>NetInfoUIExPlugin</name>
    <message>
        <source>IDC_BTN_SETLIMIT</source>
        <translation>Limits</translation>
    </message>
    <message>
        <source>IDC_RADIO_WEEKLY</source>
        <translation>Wöchentlich, ab</translation>
    </message>
    <message>
        <source>IDC_STA_TIMEVOLUME</source>
        <translation>Verbrauchte Verbindungszeit:</translation>
    </message>
    <message>
        <source>IDC_VOLUMENOTES</source>
        <translation>Die Werte sind Näherungswerte und können von denen Ihres Anbieters abweichen.</translation>
    </message>
    <message>
        <source>IDS_BAR_USED_OF_LIMIT</source>
        <translation>%1 von %2</translation>
    </message>
    <message>
        <source>IDS_BOX_TIMEWARNAFTER</source>
        <translation>Sie haben Ihr Limit für die Verbindungszeit erreicht.</translation>
    </message>
    <message>
        <source>IDS_BOX_TIMEWARNBEFORE</source>
        <translation>Ihre Verbindungszeit erreicht bald ihr Limit.</translation>
    </message>
    <message>
        <source>IDS_BOX_WARNAFTER</source>
        <translation>Sie haben Ihr Datenvolumen-Limit erreicht.</translation>
    </message>
    <message>
        <source>IDS_BOX_WARNBEFORE</source>
        <translation>Sie haben den eingestellten Anteil Ihres Datenvolumen-Limits verbraucht.</translation>
    </message>
    <message>
        <source>IDS_BOX_WARNIDOK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>IDS_BOX_WARNTITLE</source>
        <translation>Nutzungswarnung</translation>
    </message>
    <message>
        <source>IDS_BTN_RESET</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>IDS_CHK_AFTER</source>
        <translation>Warnen, wenn ein Limit erreicht ist</translation>
    </message>
    <message>
        <source>IDS_CHK_BEFORE</source>
        <translation>Warnen, wenn dieser Anteil des Datenlimits verbraucht ist</translation>
    </message>
    <message>
        <source>IDS_CHK_SET</source>
        <translation>In jedem Zeitraum neu beginnen</translation>
    </message>
    <message>
        <source>IDS_CHK_VOLUME</source>
        <translation>Datenvolumen-Limit</translation>
    </message>
    <message>
        <source>IDS_CLEAR_VOLUME</source>
        <translation>Statistik löschen</translation>
    </message>
    <message>
        <source>IDS_COLLAPSE_ALL</source>
        <translation>Alle zuklappen</translation>
    </message>
    <message>
        <source>IDS_CONFIRM</source>
        <translation>Bestätigen</translation>
    </message>
    <message>
        <source>IDS_DIALUP_TRANSFER</source>
        <translation>Einwahl:</translation>
    </message>
    <message>
        <source>IDS_DISCONNECTDIALUP</source>
        <translation>Einwahlverbindung trennen</translation>
    </message>
    <message>
        <source>IDS_EXPAND_ALL</source>
        <translation>Alle aufklappen</translation>
    </message>
    <message>
        <source>IDS_FRIDAY</source>
        <translation>Freitag</translation>
    </message>
    <message>
        <source>IDS_GRP_RECURRENCE</source>
        <translation>Wiederholung</translation>
    </message>
    <message>
        <source>IDS_GRP_SETLIMIT</source>
        <translation>Limits</translation>
    </message>
    <message>
        <source>IDS_GRP_SETPERIOD</source>
        <translation>Zählzeitraum</translation>
    </message>
    <message>
        <source>IDS_GRP_SETWARNINGS</source>
        <translation>Warnungen</translation>
    </message>
    <message>
        <source>IDS_INPUT_DATA_VOLUME</source>
        <translation>Bitte geben Sie ein Datenvolumen-Limit ein.</translation>
    </message>
    <message>
        <source>IDS_INPUT_DATA_WARN_PERCENTAGE</source>
        <translation>Bitte geben Sie den Prozentsatz ein, bei dem gewarnt werden soll.</translation>
    </message>
    <message>
        <source>IDS_INPUT_TIME_VOLUME_LIMIT</source>
        <translation>Bitte geben Sie ein Limit für die Verbindungszeit in Stunden ein.</translation>
    </message>
    <message>
        <source>IDS_MONDAY</source>
        <translation>Montag</translation>
    </message>
    <message>
        <source>IDS_NO</source>
        <translation>Nein</translation>
    </message>
    <message>
        <source>IDS_NOTES</source>
        <translation>Hinweise</translation>
    </message>
    <message>
        <source>IDS_OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>IDS_PROPMT</source>
        <translation>Hinweis</translation>
    </message>
    <message>
        <source>IDS_RADIO_DAILY</source>
        <translation>Täglich</translation>
    </message>
    <message>
        <source>IDS_RADIO_MONTHLY</source>
        <translation>Monatlich, ab Tag</translation>
    </message>
    <message>
        <source>IDS_RESET_ALLDATA</source>
        <translation>Alles zurücksetzen</translation>
    </message>
    <message>
        <source>IDS_RESET_QUERY</source>
        <translation>Alle gespeicherten Statistiken zurücksetzen? Das kann nicht rückgängig gemacht werden.</translation>
    </message>
    <message>
        <source>IDS_SATURDAY</source>
        <translation>Samstag</translation>
    </message>
    <message>
        <source>IDS_SETTINGS_NOT_SAVED</source>
        <translation>Die Einstellungen konnten nicht gespeichert werden.</translation>
    </message>
    <message>
        <source>IDS_SETTING_NAME</source>
        <translation>Nutzungslimits</translation>
    </message>
    <message>
        <source>IDS_STAT_MAX</source>
        <translation>Datenvolumen bis 999999, Verbindungszeit bis 99999 Stunden. Die Statistik ist ein Näherungswert.</translation>
    </message>
    <message>
        <source>IDS_STA_STARTDATE</source>
        <translation>Zählen ab:</translation>
    </message>
    <message>
        <source>IDS_STA_TOTALVOLUME</source>
        <translation>Verbrauchtes Datenvolumen:</translation>
    </message>
    <message>
        <source>IDS_SUNDAY</source>
        <translation>Sonntag</translation>
    </message>
    <message>
        <source>IDS_THURSDAY</source>
        <translation>Donnerstag</translation>
    </message>
    <message>
        <source>IDS_TREE_DAILY</source>
        <translation>Heute</translation>
    </message>
    <message>
        <source>IDS_TREE_DATA</source>
        <translation>Datenmenge:</translation>
    </message>
    <message>
        <source>IDS_TREE_DOWNLOAD</source>
        <translation>Herunterladen</translation>
    </message>
    <message>
        <source>IDS_TREE_DOWNLOADED_DATA</source>
        <translation>Heruntergeladen:</translation>
    </message>
    <message>
        <source>IDS_TREE_MONTHLY</source>
        <translation>Dieser Monat</translation>
    </message>
    <message>
        <source>IDS_TREE_SPEED</source>
        <translation>Geschwindigkeit:</translation>
    </message>
    <message>
        <source>IDS_TREE_STATISTICS</source>
        <translation>Statistik</translation>
    </message>
    <message>
        <source>IDS_TREE_TIME_LASTRESET</source>
        <translation>Gelöscht:</translation>
    </message>
    <message>
        <source>IDS_TREE_TIME_TRANSFER</source>
        <translation>Dauer:</translation>
    </message>
    <message>
        <source>IDS_TREE_TRANSFER</source>
        <translation>Übertragung</translation>
    </message>
    <message>
        <source>IDS_TREE_UPLOAD</source>
        <translation>Hochladen</translation>
    </message>
    <message>
        <source>IDS_TREE_UPLOADED_DATA</source>
        <translation>Hochgeladen:</translation>
    </message>
    <message>
        <source>IDS_TREE_YEARLY</source>
        <translation>Dieses Jahr</translation>
    </message>
    <message>
        <source>IDS_TRENDS_DOWNLOAD_SPEED</source>
        <translation>Download-Geschwindigkeit</translation>
    </message>
    <message>
        <source>IDS_TRENDS_SPEED</source>
        <translation>Geschwindigkeit (%s)</translation>
    </message>
    <message>
        <source>IDS_TRENDS_UPLOAD_SPEED</source>
        <translation>Upload-Geschwindigkeit</translation>
    </message>
    <message>
        <source>IDS_TUESDAY</source>
        <translation>Dienstag</translation>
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
        <translation>Stunden</translation>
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
        <translation>Verbindungszeit-Limit</translation>
    </message>
    <message>
        <source>IDS_WEDNESAY</source>
        <translation>Mittwoch</translation>
    </message>
    <message>
        <source>IDS_WLAN_TRANSFER</source>
        <translation>WLAN:</translation>
    </message>
    <message>
        <source>IDS_YES</source>
        <translation>Ja</translation>
    </message>
    <message>
        <source>IDS_SHOW_HISTORY</source>
        <translation>Nutzungsverlauf…</translation>
    </message>
    <message>
        <source>IDS_LIMIT_LEFT</source>
        <translation>%1 übrig</translation>
    </message>
    <message>
        <source>IDS_LIMIT_OVER</source>
        <translation>%1 zu viel</translation>
    </message>
    <message>
        <source>IDS_LIMIT_RESETS</source>
        <translation>neu ab %1</translation>
    </message>
    <message>
        <source>IDS_LIMIT_SINCE</source>
        <translation>seit %1</translation>
    </message>
    <message>
        <source>IDS_LIMIT_RUNS_OUT</source>
        <translation>leer am %1</translation>
    </message>
    <message>
        <source>IDS_LIMIT_PACE</source>
        <translation>bei diesem Tempo: %1 bis dahin</translation>
    </message>
    <message>
        <source>IDS_LIMIT_PACE_RUNS_OUT</source>
        <translation>bei diesem Tempo: %1 bis dahin, aufgebraucht am %2</translation>
    </message>
    <message>
        <source>IDS_LIMIT_PACE_ONLY_RUNS_OUT</source>
        <translation>bei diesem Tempo aufgebraucht am %1</translation>
    </message>
    <message>
        <source>IDS_LIMIT_ALLOWANCE</source>
        <translation>Pro Tag verfügbar: %1</translation>
    </message>
    <message>
        <source>IDS_LIMIT_DATE</source>
        <translation>d. MMM</translation>
    </message>
    <message>
        <source>IDS_BOX_WARN_FIGURES</source>
        <translation>%1 von %2 verbraucht seit %3</translation>
    </message>
    <message>
        <source>IDS_BOX_WARNPERCENT</source>
        <translation>Sie haben %1 % Ihres Datenvolumen-Limits verbraucht.</translation>
    </message>
    <message>
        <source>IDS_STA_EXTRA_WARN</source>
        <translation>Auch warnen bei (%):</translation>
    </message>
    <message>
        <source>IDS_INPUT_EXTRA_WARN</source>
        <translation>Geben Sie die weiteren Warnschwellen als Prozentwerte von 1 bis 99 ein, durch Kommas getrennt (zum Beispiel 50,90).</translation>
    </message>
</context>
</TS>
