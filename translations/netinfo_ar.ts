<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ar" sourcelanguage="en">
<context>
    <name>HostCore</name>
    <message>
        <source>IDS_NO</source>
        <translation>لا</translation>
    </message>
    <message>
        <source>IDS_OK</source>
        <translation>موافق</translation>
    </message>
    <message>
        <source>IDS_YES</source>
        <translation>نعم</translation>
    </message>
</context>
<context>
    <name>NetInfoHost</name>
    <message>
        <source>IDS_HOST_ABOUT_TEXT</source>
        <translation>يعرض السرعات الحالية والأحجام المخزنة وحدود الاستخدام لجهاز النطاق العريض المتنقل.</translation>
    </message>
    <message>
        <source>IDS_HOST_ABOUT_TITLE</source>
        <translation>حول معلومات الشبكة</translation>
    </message>
    <message>
        <source>IDS_HOST_ACTION_ABOUT</source>
        <translation>حول</translation>
    </message>
    <message>
        <source>IDS_HOST_ACTION_CONNECT</source>
        <translation>اتصال</translation>
    </message>
    <message>
        <source>IDS_HOST_ACTION_DISCONNECT</source>
        <translation>قطع الاتصال</translation>
    </message>
    <message>
        <source>IDS_HOST_ACTION_QUIT</source>
        <translation>خروج</translation>
    </message>
    <message>
        <source>IDS_HOST_ACTION_SETTINGS</source>
        <translation>الإعدادات…</translation>
    </message>
    <message>
        <source>IDS_HOST_CANCEL</source>
        <translation>إلغاء</translation>
    </message>
    <message>
        <source>IDS_HOST_DEVICE_IFACE</source>
        <translation>واجهة الشبكة %1</translation>
    </message>
    <message>
        <source>IDS_HOST_DEVICE_NONE</source>
        <translation>لا يوجد جهاز</translation>
    </message>
    <message>
        <source>IDS_HOST_DEVICE_SIM</source>
        <translation>مودم محاكى</translation>
    </message>
    <message>
        <source>IDS_HOST_DEVICE_TEST</source>
        <translation>جهاز اختبار</translation>
    </message>
    <message>
        <source>IDS_HOST_MENU_CONNECTION</source>
        <translation>الاتصال</translation>
    </message>
    <message>
        <source>IDS_HOST_MENU_FILE</source>
        <translation>ملف</translation>
    </message>
    <message>
        <source>IDS_HOST_MENU_HELP</source>
        <translation>مساعدة</translation>
    </message>
    <message>
        <source>IDS_HOST_MENU_LANGUAGE</source>
        <translation>اللغة</translation>
    </message>
    <message>
        <source>IDS_HOST_NOTIFY_ACTION_DISCONNECT</source>
        <translation>قطع الاتصال</translation>
    </message>
    <message>
        <source>IDS_HOST_NOTIFY_ACTION_SHOW</source>
        <translation>إظهار النافذة</translation>
    </message>
    <message>
        <source>IDS_HOST_NOTIFY_CONNECTION_LOST</source>
        <translation>انقطع الاتصال</translation>
    </message>
    <message>
        <source>IDS_HOST_NOTIFY_CONNECTION_LOST_TEXT</source>
        <translation>انتهى اتصال النطاق العريض المتنقل دون طلب.</translation>
    </message>
    <message>
        <source>IDS_HOST_NOTIFY_LIMIT_DISCONNECT</source>
        <translation>قُطع الاتصال عند حد الاستخدام</translation>
    </message>
    <message>
        <source>IDS_HOST_NOTIFY_LIMIT_DISCONNECT_TEXT</source>
        <translation>أُنهي الاتصال كما اختير لتحذير الاستخدام.</translation>
    </message>
    <message>
        <source>IDS_HOST_NOTIFY_LIMIT_NEAR</source>
        <translation>الاستخدام يقترب من الحد</translation>
    </message>
    <message>
        <source>IDS_HOST_NOTIFY_LIMIT_REACHED</source>
        <translation>بلغ الاستخدام الحد</translation>
    </message>
    <message>
        <source>IDS_HOST_NOTICE_HISTORY_BUSY</source>
        <translation>برنامج آخر يحجز ملف السجل؛ تُحفظ حركة البيانات إلى أن يمكن كتابتها.</translation>
    </message>
    <message>
        <source>IDS_HOST_NOTICE_HISTORY_DISK_FULL</source>
        <translation>القرص ممتلئ؛ تُحفظ حركة البيانات إلى أن يمكن كتابة السجل.</translation>
    </message>
    <message>
        <source>IDS_HOST_NOTICE_HISTORY_FAILED</source>
        <translation>لا يمكن كتابة السجل (%1)؛ تُحفظ حركة البيانات إلى أن يصبح ذلك ممكنًا.</translation>
    </message>
    <message>
        <source>IDS_HOST_NOTICE_HISTORY_IN_USE</source>
        <translation>ملف السجل قيد الاستخدام من قِبل العملية %1؛ تُحفظ حركة البيانات إلى أن يمكن كتابتها.</translation>
    </message>
    <message>
        <source>IDS_HOST_NOTICE_HISTORY_NEW</source>
        <translation>حُذف ملف السجل أو استُبدل؛ يستمر العد في الملف الموجود هناك الآن.</translation>
    </message>
    <message>
        <source>IDS_HOST_NOTICE_HISTORY_READ_ONLY</source>
        <translation>ملف السجل للقراءة فقط؛ تُحفظ حركة البيانات إلى أن يمكن كتابتها.</translation>
    </message>
    <message>
        <source>IDS_HOST_NOTICE_TRANSLATION</source>
        <translation>لا يمكن استخدام الترجمة %1؛ فهي تالفة أو مفقودة.</translation>
    </message>
    <message>
        <source>IDS_HOST_NOTICE_WAITING</source>
        <translation>بانتظار %1</translation>
    </message>
    <message>
        <source>IDS_HOST_MODEM_CONNECTED</source>
        <translation>متصل</translation>
    </message>
    <message>
        <source>IDS_HOST_MODEM_CONNECTING</source>
        <translation>جارٍ الاتصال</translation>
    </message>
    <message>
        <source>IDS_HOST_MODEM_COUNTED_BY_MODEM</source>
        <translation>حجم البيانات من إحصاءات المودم نفسه، تُحدَّث كل 30 ثانية</translation>
    </message>
    <message>
        <source>IDS_HOST_MODEM_COUNTED_FROM</source>
        <translation>حجم البيانات محسوب على %1</translation>
    </message>
    <message>
        <source>IDS_HOST_MODEM_DISABLED</source>
        <translation>متوقف</translation>
    </message>
    <message>
        <source>IDS_HOST_MODEM_DISABLING</source>
        <translation>جارٍ الإيقاف</translation>
    </message>
    <message>
        <source>IDS_HOST_MODEM_DISCONNECTING</source>
        <translation>جارٍ قطع الاتصال</translation>
    </message>
    <message>
        <source>IDS_HOST_MODEM_ENABLED</source>
        <translation>غير مسجّل في شبكة</translation>
    </message>
    <message>
        <source>IDS_HOST_MODEM_ENABLING</source>
        <translation>جارٍ التشغيل</translation>
    </message>
    <message>
        <source>IDS_HOST_MODEM_FAILED</source>
        <translation>تعطّل المودم</translation>
    </message>
    <message>
        <source>IDS_HOST_MODEM_INITIALIZING</source>
        <translation>قيد البدء</translation>
    </message>
    <message>
        <source>IDS_HOST_MODEM_LOCKED</source>
        <translation>شريحة SIM مقفلة</translation>
    </message>
    <message>
        <source>IDS_HOST_MODEM_NETWORKMANAGER</source>
        <translation>عبر NetworkManager</translation>
    </message>
    <message>
        <source>IDS_HOST_MODEM_NONE</source>
        <translation>لم يُعثر على مودم</translation>
    </message>
    <message>
        <source>IDS_HOST_MODEM_NOT_COUNTED</source>
        <translation>لا عدادات بيانات لهذا الاتصال</translation>
    </message>
    <message>
        <source>IDS_HOST_MODEM_NOT_RUNNING</source>
        <translation>ModemManager لا يعمل</translation>
    </message>
    <message>
        <source>IDS_HOST_MODEM_NO_BUS</source>
        <translation>ناقل النظام غير متاح</translation>
    </message>
    <message>
        <source>IDS_HOST_MODEM_REFUSED</source>
        <translation>مرفوض: %1</translation>
    </message>
    <message>
        <source>IDS_HOST_MODEM_REGISTERED</source>
        <translation>مسجّل</translation>
    </message>
    <message>
        <source>IDS_HOST_MODEM_SEARCHING</source>
        <translation>جارٍ البحث عن شبكة</translation>
    </message>
    <message>
        <source>IDS_HOST_MODEM_SIGNAL</source>
        <translation>%1٪</translation>
    </message>
    <message>
        <source>IDS_HOST_MODEM_UNKNOWN</source>
        <translation>حالة المودم غير معروفة</translation>
    </message>
    <message>
        <source>IDS_HOST_OK</source>
        <translation>موافق</translation>
    </message>
    <message>
        <source>IDS_HOST_SETTINGS_AUTOSTART</source>
        <translation>البدء عند تسجيل الدخول، مخفيًا في شريط النظام</translation>
    </message>
    <message>
        <source>IDS_HOST_SETTINGS_AUTOSTART_FAILED</source>
        <translation>تعذّر تغيير البدء عند تسجيل الدخول: %1</translation>
    </message>
    <message>
        <source>IDS_HOST_SETTINGS_DESKTOP</source>
        <translation>سطح المكتب</translation>
    </message>
    <message>
        <source>IDS_HOST_SETTINGS_APN</source>
        <translation>اسم نقطة الوصول (APN):</translation>
    </message>
    <message>
        <source>IDS_HOST_SETTINGS_APN_HINT</source>
        <translation>فارغ: يختار المودم والشبكة</translation>
    </message>
    <message>
        <source>IDS_HOST_SETTINGS_MODEM</source>
        <translation>النطاق العريض المتنقل</translation>
    </message>
    <message>
        <source>IDS_HOST_SETTINGS_TITLE</source>
        <translation>الإعدادات</translation>
    </message>
    <message>
        <source>IDS_HOST_STATE_CONNECTED</source>
        <translation>متصل</translation>
    </message>
    <message>
        <source>IDS_HOST_STATE_DISCONNECTED</source>
        <translation>غير متصل</translation>
    </message>
    <message>
        <source>IDS_HOST_TRAY_HIDE</source>
        <translation>إ&amp;خفاء النافذة</translation>
    </message>
    <message>
        <source>IDS_HOST_TRAY_SHOW</source>
        <translation>إ&amp;ظهار النافذة</translation>
    </message>
    <message>
        <source>IDS_HOST_TRAY_SPEEDS</source>
        <translation>الرفع %1 · التنزيل %2</translation>
    </message>
    <message>
        <source>IDS_HOST_TRAY_SPEED_UNIT</source>
        <translation>%1/ث</translation>
    </message>
    <message>
        <source>IDS_HOST_TRAY_STILL_RUNNING</source>
        <translation>يواصل العد في شريط النظام؛ الإنهاء في قائمة الأيقونة.</translation>
    </message>
    <message>
        <source>IDS_HOST_WINDOW_TITLE</source>
        <translation>معلومات الشبكة</translation>
    </message>
    <message>
        <source>IDS_HOST_ACTION_HISTORY</source>
        <translation>سجل الا&amp;ستخدام…</translation>
    </message>
    <message>
        <source>IDS_HOST_HISTORY_TITLE</source>
        <translation>سجل الاستخدام</translation>
    </message>
    <message>
        <source>IDS_HOST_HISTORY_VIEW_PERIOD</source>
        <translation>هذه الفترة، حسب اليوم</translation>
    </message>
    <message>
        <source>IDS_HOST_HISTORY_VIEW_MONTHS</source>
        <translation>آخر 12 شهرًا</translation>
    </message>
    <message>
        <source>IDS_HOST_HISTORY_VIEW_HOURS</source>
        <translation>آخر 24 ساعة</translation>
    </message>
    <message>
        <source>IDS_HOST_HISTORY_UPLOAD</source>
        <translation>الرفع</translation>
    </message>
    <message>
        <source>IDS_HOST_HISTORY_DOWNLOAD</source>
        <translation>التنزيل</translation>
    </message>
    <message>
        <source>IDS_HOST_HISTORY_PERIOD_USE</source>
        <translation>المستخدم في الفترة</translation>
    </message>
    <message>
        <source>IDS_HOST_HISTORY_LIMIT</source>
        <translation>الحد</translation>
    </message>
    <message>
        <source>IDS_HOST_HISTORY_PACE</source>
        <translation>بهذا المعدل</translation>
    </message>
    <message>
        <source>IDS_HOST_HISTORY_COLUMN_TIME</source>
        <translation>الوقت</translation>
    </message>
    <message>
        <source>IDS_HOST_HISTORY_COLUMN_DOWNLOADED</source>
        <translation>تم تنزيله</translation>
    </message>
    <message>
        <source>IDS_HOST_HISTORY_COLUMN_UPLOADED</source>
        <translation>تم رفعه</translation>
    </message>
    <message>
        <source>IDS_HOST_HISTORY_COLUMN_TOTAL</source>
        <translation>الإجمالي</translation>
    </message>
    <message>
        <source>IDS_HOST_HISTORY_COLUMN_CONNECTED</source>
        <translation>مدة الاتصال</translation>
    </message>
    <message>
        <source>IDS_HOST_HISTORY_DURATION</source>
        <translation>%1:%2 ساعة</translation>
    </message>
    <message>
        <source>IDS_HOST_HISTORY_NO_HISTORY</source>
        <translation>هذا الجهاز لا يحتفظ بسجل.</translation>
    </message>
    <message>
        <source>IDS_HOST_DEVICE_SIMULATED</source>
        <translation>مودم محاكى</translation>
    </message>
    <message>
        <source>IDS_HOST_DEVICE_UNKNOWN</source>
        <translation>سجل سابق (الجهاز غير مسجل)</translation>
    </message>
</context>
<context>
    <name>NetInfoUIExPlugin</name>
    <message>
        <source>IDC_BTN_SETLIMIT</source>
        <translation>تعيين الحد</translation>
    </message>
    <message>
        <source>IDC_RADIO_WEEKLY</source>
        <translation>أسبوعيًا، من</translation>
    </message>
    <message>
        <source>IDC_STA_TIMEVOLUME</source>
        <translation>وقت الاتصال المستخدم:</translation>
    </message>
    <message>
        <source>IDC_VOLUMENOTES</source>
        <translation>الأرقام تقريبية وقد تختلف عن أرقام مشغّل الشبكة.</translation>
    </message>
    <message>
        <source>IDS_BAR_USED_OF_LIMIT</source>
        <translation>%1 من %2</translation>
    </message>
    <message>
        <source>IDS_BOX_TIMEWARNAFTER</source>
        <translation>لقد بلغت حد وقت الاتصال.</translation>
    </message>
    <message>
        <source>IDS_BOX_TIMEWARNBEFORE</source>
        <translation>وقت اتصالك يقترب من حده.</translation>
    </message>
    <message>
        <source>IDS_BOX_WARNAFTER</source>
        <translation>لقد بلغت حد حجم البيانات.</translation>
    </message>
    <message>
        <source>IDS_BOX_WARNBEFORE</source>
        <translation>لقد استهلكت النسبة المحددة من حد حجم البيانات.</translation>
    </message>
    <message>
        <source>IDS_BOX_WARNIDOK</source>
        <translation>موافق</translation>
    </message>
    <message>
        <source>IDS_BOX_WARNTITLE</source>
        <translation>تحذير الاستخدام</translation>
    </message>
    <message>
        <source>IDS_BTN_RESET</source>
        <translation>إعادة تعيين</translation>
    </message>
    <message>
        <source>IDS_CHK_AFTER</source>
        <translation>التحذير عند بلوغ أحد الحدود</translation>
    </message>
    <message>
        <source>IDS_CHK_BEFORE</source>
        <translation>التحذير عند استهلاك هذه النسبة من حد البيانات</translation>
    </message>
    <message>
        <source>IDS_CHK_SET</source>
        <translation>البدء من جديد في كل فترة</translation>
    </message>
    <message>
        <source>IDS_CHK_VOLUME</source>
        <translation>حد حجم البيانات</translation>
    </message>
    <message>
        <source>IDS_CLEAR_VOLUME</source>
        <translation>مسح الإحصائيات</translation>
    </message>
    <message>
        <source>IDS_COLLAPSE_ALL</source>
        <translation>طي الكل</translation>
    </message>
    <message>
        <source>IDS_CONFIRM</source>
        <translation>تأكيد</translation>
    </message>
    <message>
        <source>IDS_DIALUP_TRANSFER</source>
        <translation>الاتصال الهاتفي:</translation>
    </message>
    <message>
        <source>IDS_DISCONNECTDIALUP</source>
        <translation>قطع الاتصال الهاتفي</translation>
    </message>
    <message>
        <source>IDS_EXPAND_ALL</source>
        <translation>توسيع الكل</translation>
    </message>
    <message>
        <source>IDS_FRIDAY</source>
        <translation>الجمعة</translation>
    </message>
    <message>
        <source>IDS_GRP_RECURRENCE</source>
        <translation>التكرار</translation>
    </message>
    <message>
        <source>IDS_GRP_SETLIMIT</source>
        <translation>الحدود</translation>
    </message>
    <message>
        <source>IDS_GRP_SETPERIOD</source>
        <translation>فترة العد</translation>
    </message>
    <message>
        <source>IDS_GRP_SETWARNINGS</source>
        <translation>التحذيرات</translation>
    </message>
    <message>
        <source>IDS_INPUT_DATA_VOLUME</source>
        <translation>يرجى إدخال حد لحجم البيانات.</translation>
    </message>
    <message>
        <source>IDS_INPUT_DATA_WARN_PERCENTAGE</source>
        <translation>يرجى إدخال النسبة المئوية التي يبدأ عندها التحذير.</translation>
    </message>
    <message>
        <source>IDS_INPUT_TIME_VOLUME_LIMIT</source>
        <translation>يرجى إدخال حد لوقت الاتصال بالساعات.</translation>
    </message>
    <message>
        <source>IDS_MONDAY</source>
        <translation>الاثنين</translation>
    </message>
    <message>
        <source>IDS_NO</source>
        <translation>لا</translation>
    </message>
    <message>
        <source>IDS_NOTES</source>
        <translation>ملاحظات</translation>
    </message>
    <message>
        <source>IDS_OK</source>
        <translation>موافق</translation>
    </message>
    <message>
        <source>IDS_PROPMT</source>
        <translation>تنبيه</translation>
    </message>
    <message>
        <source>IDS_RADIO_DAILY</source>
        <translation>يوميًا</translation>
    </message>
    <message>
        <source>IDS_RADIO_MONTHLY</source>
        <translation>شهريًا، من اليوم</translation>
    </message>
    <message>
        <source>IDS_RESET_ALLDATA</source>
        <translation>إعادة تعيين الكل</translation>
    </message>
    <message>
        <source>IDS_RESET_QUERY</source>
        <translation>هل تريد إعادة تعيين كل الإحصائيات المخزنة؟ لا يمكن التراجع عن ذلك.</translation>
    </message>
    <message>
        <source>IDS_SATURDAY</source>
        <translation>السبت</translation>
    </message>
    <message>
        <source>IDS_SETTINGS_NOT_SAVED</source>
        <translation>تعذّر حفظ الإعدادات.</translation>
    </message>
    <message>
        <source>IDS_SETTING_NAME</source>
        <translation>حدود الاستخدام</translation>
    </message>
    <message>
        <source>IDS_STAT_MAX</source>
        <translation>حجم البيانات حتى 999999، ووقت الاتصال حتى 99999 ساعة. الإحصائيات تقريبية.</translation>
    </message>
    <message>
        <source>IDS_STA_STARTDATE</source>
        <translation>العد من:</translation>
    </message>
    <message>
        <source>IDS_STA_TOTALVOLUME</source>
        <translation>حجم البيانات المستخدم:</translation>
    </message>
    <message>
        <source>IDS_SUNDAY</source>
        <translation>الأحد</translation>
    </message>
    <message>
        <source>IDS_THURSDAY</source>
        <translation>الخميس</translation>
    </message>
    <message>
        <source>IDS_TREE_DAILY</source>
        <translation>اليوم</translation>
    </message>
    <message>
        <source>IDS_TREE_DATA</source>
        <translation>الحجم:</translation>
    </message>
    <message>
        <source>IDS_TREE_DOWNLOAD</source>
        <translation>التنزيل</translation>
    </message>
    <message>
        <source>IDS_TREE_DOWNLOADED_DATA</source>
        <translation>المُنزَّل:</translation>
    </message>
    <message>
        <source>IDS_TREE_MONTHLY</source>
        <translation>هذا الشهر</translation>
    </message>
    <message>
        <source>IDS_TREE_SPEED</source>
        <translation>السرعة:</translation>
    </message>
    <message>
        <source>IDS_TREE_STATISTICS</source>
        <translation>الإحصائيات</translation>
    </message>
    <message>
        <source>IDS_TREE_TIME_LASTRESET</source>
        <translation>آخر إعادة تعيين:</translation>
    </message>
    <message>
        <source>IDS_TREE_TIME_TRANSFER</source>
        <translation>المدة:</translation>
    </message>
    <message>
        <source>IDS_TREE_TRANSFER</source>
        <translation>النقل</translation>
    </message>
    <message>
        <source>IDS_TREE_UPLOAD</source>
        <translation>الرفع</translation>
    </message>
    <message>
        <source>IDS_TREE_UPLOADED_DATA</source>
        <translation>المرفوع:</translation>
    </message>
    <message>
        <source>IDS_TREE_YEARLY</source>
        <translation>هذه السنة</translation>
    </message>
    <message>
        <source>IDS_TRENDS_DOWNLOAD_SPEED</source>
        <translation>سرعة التنزيل</translation>
    </message>
    <message>
        <source>IDS_TRENDS_SPEED</source>
        <translation>السرعة (%s)</translation>
    </message>
    <message>
        <source>IDS_TRENDS_UPLOAD_SPEED</source>
        <translation>سرعة الرفع</translation>
    </message>
    <message>
        <source>IDS_TUESDAY</source>
        <translation>الثلاثاء</translation>
    </message>
    <message>
        <source>IDS_UNIT_B</source>
        <translation>بايت</translation>
    </message>
    <message>
        <source>IDS_UNIT_GB</source>
        <translation>ج.بايت</translation>
    </message>
    <message>
        <source>IDS_UNIT_HOURS</source>
        <translation>ساعات</translation>
    </message>
    <message>
        <source>IDS_UNIT_KB</source>
        <translation>ك.بايت</translation>
    </message>
    <message>
        <source>IDS_UNIT_KBITPS</source>
        <translation>ك.بت/ث</translation>
    </message>
    <message>
        <source>IDS_UNIT_KBPS</source>
        <translation>ك.بايت/ث</translation>
    </message>
    <message>
        <source>IDS_UNIT_MB</source>
        <translation>م.بايت</translation>
    </message>
    <message>
        <source>IDS_UNIT_MBITPS</source>
        <translation>م.بت/ث</translation>
    </message>
    <message>
        <source>IDS_UNIT_MBPS</source>
        <translation>م.بايت/ث</translation>
    </message>
    <message>
        <source>IDS_VOLUME_LIMIT</source>
        <translation>حد وقت الاتصال</translation>
    </message>
    <message>
        <source>IDS_WEDNESAY</source>
        <translation>الأربعاء</translation>
    </message>
    <message>
        <source>IDS_WLAN_TRANSFER</source>
        <translation>الشبكة اللاسلكية:</translation>
    </message>
    <message>
        <source>IDS_YES</source>
        <translation>نعم</translation>
    </message>
    <message>
        <source>IDS_SHOW_HISTORY</source>
        <translation>سجل الاستخدام…</translation>
    </message>
    <message>
        <source>IDS_LIMIT_LEFT</source>
        <translation>المتبقي %1</translation>
    </message>
    <message>
        <source>IDS_LIMIT_OVER</source>
        <translation>تجاوز %1</translation>
    </message>
    <message>
        <source>IDS_LIMIT_RESETS</source>
        <translation>يتجدد في %1</translation>
    </message>
    <message>
        <source>IDS_LIMIT_SINCE</source>
        <translation>منذ %1</translation>
    </message>
    <message>
        <source>IDS_LIMIT_RUNS_OUT</source>
        <translation>ينفد في %1</translation>
    </message>
    <message>
        <source>IDS_LIMIT_PACE</source>
        <translation>بهذا المعدل: %1 حتى التجديد</translation>
    </message>
    <message>
        <source>IDS_LIMIT_PACE_RUNS_OUT</source>
        <translation>بهذا المعدل: %1 حتى التجديد، ينفد في %2</translation>
    </message>
    <message>
        <source>IDS_LIMIT_PACE_ONLY_RUNS_OUT</source>
        <translation>بهذا المعدل ينفد في %1</translation>
    </message>
    <message>
        <source>IDS_LIMIT_ALLOWANCE</source>
        <translation>المتاح يوميًا: %1</translation>
    </message>
    <message>
        <source>IDS_LIMIT_DATE</source>
        <translation>d MMM</translation>
    </message>
    <message>
        <source>IDS_BOX_WARN_FIGURES</source>
        <translation>تم استخدام %1 من %2 منذ %3</translation>
    </message>
    <message>
        <source>IDS_BOX_WARNPERCENT</source>
        <translation>لقد استخدمت %1٪ من حد حجم البيانات.</translation>
    </message>
    <message>
        <source>IDS_STA_EXTRA_WARN</source>
        <translation>التحذير أيضًا عند (%):</translation>
    </message>
    <message>
        <source>IDS_INPUT_EXTRA_WARN</source>
        <translation>أدخل عتبات التحذير الإضافية كنسب مئوية من 1 إلى 99 مفصولة بفواصل (مثلًا 50,90).</translation>
    </message>
</context>
</TS>
