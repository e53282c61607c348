// The usage-limit settings page that the host shows inside its own settings
// dialog: a counting period, a data-volume and a time limit, and the warnings.
// The page loads its controls from the settings store, validates them on OK
// and has the store write them; the view learns of new limits through
// netInfoSettingsChanged.
#ifndef NETINFOSETTINGUIPLUGIN_H
#define NETINFOSETTINGUIPLUGIN_H

#include <QDate>
#include <QDateEdit>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QString>

class ExtendLineEdit;
class NetInfoSettingUILogic;
class NetInfoUILogic;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QKeyEvent;
class QLabel;
class QRadioButton;
class QWidget;

// The start-date editor: no key changes the date, only the calendar popup.
// Key events go on to the parent widget.
class DateEdit : public QDateEdit
{
public:
    explicit DateEdit(QWidget* parent = nullptr) : QDateEdit(parent) {}

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
};

class NetInfoSettingUIPlugin : public QObject
{
    Q_OBJECT

public:
    static NetInfoSettingUIPlugin* GetInstance();
    static void ReleaseInstance();
    static QString tr(const QString& key);

    // Builds (or rebuilds, in the current language) the page and loads the
    // stored settings into it. False when an object it needs is missing.
    bool InitNetInfoSetting();
    bool ShowNetInfoSettingDlg(QWidget* parent, QRect& rect);
    bool HideNetInfoSetting();

    // OK: validates, stores and writes; false keeps the page open.
    bool SaveNetInfoSettings();
    // Cancel: restores every control from the store.
    bool CancelNetInfoSetting();
    // A stored value for the view; the page need not have been built.
    QString getVolumeLimitSettings(const QString& key);

    // Re-applies the translated texts to the existing page.
    void SetLanguage();

    // The page. The host may destroy it with its container while it is the
    // container's child, so it is only ever reached through this guard.
    QPointer<QWidget> m_pWidgetNetInfoSetting;

signals:
    void netInfoSettingsChanged(int dataVolume, int timeVolume, bool warnBefore, bool warnExceeds);

private slots:
    void initRecurrence();
    void initSetLimit();
    void initDataVolume();
    void initTimeVolume();
    void initWarnings();
    void setLanguageSetPeriod();
    QDate DateFromString(const QString& text);
    void applySettings();
    void applyLimitSettings();
    void applyWarningSettings();

public slots:
    void onSetRecurrenceSelect(bool isChecked);
    void onDailyRadioBtnSelect(bool isSelected);
    void onWeeklyRadioBtnSelect(bool isSelected);
    void onMonthlyRadioBtnSelect(bool isSelected);
    void onWeeklyIndexChange(int index);
    void onMonthlyIndexChange(int index);
    void onDataVolumeSelect(bool isChecked);
    void onTimeVolumeSelect(bool isChecked);
    void onWarnBeforeSelect(bool isChecked);
    void onWarnExceedSelect(bool isChecked);
    void onDateChangeEvent(QDate date);
    void ongetXMLUnit(QString unit);

private:
    NetInfoSettingUIPlugin() = default;
    ~NetInfoSettingUIPlugin() override;
    Q_DISABLE_COPY(NetInfoSettingUIPlugin)

    // One limit row of the limit box: check box, field and unit label.
    void initLimitRow(QCheckBox* checkBox, ExtendLineEdit* field, QLabel* unitLabel, const char* layoutName,
                      int maxLength, const QString& unitText, void (NetInfoSettingUIPlugin::*slot)(bool));
    // The rule both limit check boxes share; `other` is the other limit's box.
    void applyLimitSwitch(bool isChecked, ExtendLineEdit* field, QCheckBox* other);
    // The percentage field and the extra thresholds go with the warning before the limit.
    void enableWarnBeforeFields(bool enabled);
    void setPeriodControlsEnabled(bool enabled);
    // Checks the radio button of a period kind and enables what that kind offers.
    void selectPeriodKind(QRadioButton* radio, bool weekDayChoice, bool monthDayChoice);
    void fillWeekDays();
    // Sets a combo box's index from a stored index text; an index the box
    // does not offer is logged and skipped.
    void selectStoredIndex(QComboBox* comboBox, const QString& key);
    bool isTrue(const QString& key);
    void showInputMessage(const char* messageKey);
    // The settings could not be written, and the system's reason.
    void showSaveFailure(const QString& reason);
    // Whether the page shows the widget, or would once it is on screen.
    bool isShownOnPage(const QWidget* widget) const;

    // Values a save is to store, by key.
    typedef QMap<QString, QString> SettingValues;
    // Each adds the values of its controls; false, after the message, when
    // a value is missing.
    bool saveLimit(SettingValues& values);
    bool saveWarning(SettingValues& values);
    bool saveLimitRow(QCheckBox* checkBox, ExtendLineEdit* field, const char* switchKey, const char* sizeKey,
                      const char* messageKey, SettingValues& values);
    // Sets the values in the store's table; answers what they replaced.
    SettingValues storeValues(const SettingValues& values);
    void releasePage();

    static NetInfoSettingUIPlugin* m_pNetInfoSettingInstance;

    // Every widget belongs to the page; the guards clear when it goes.
    QPointer<QWidget> m_pWidgetSetDate;
    QPointer<DateEdit> m_pDateEdit;
    QPointer<QLabel> m_pLabelStartDate;
    QPointer<QLabel> m_pLabelDataUnit;
    QPointer<QLabel> m_pLabelTimeUnit;
    QPointer<QLabel> m_pLabelMax;
    QPointer<QGroupBox> m_pGroupBoxSetPeriod;
    QPointer<QGroupBox> m_pGroupBoxRecurrence;
    QPointer<QGroupBox> m_pGroupBoxSetLimit;
    QPointer<QGroupBox> m_pGroupBoxSetWarn;
    QPointer<QCheckBox> m_pCheckBoxRecurrence;
    QPointer<QCheckBox> m_pCheckBoxDataVolume;
    QPointer<QCheckBox> m_pCheckBoxTimeVolume;
    QPointer<QCheckBox> m_pCheckBoxWarnBefore;
    QPointer<QCheckBox> m_pCheckBoxWarnExceed;
    QPointer<QRadioButton> m_pRadioDaily;
    QPointer<QRadioButton> m_pRadioWeekly;
    QPointer<QRadioButton> m_pRadioMonthly;
    QPointer<QComboBox> m_pComboBoxWeekly;
    QPointer<QComboBox> m_pComboBoxMonthly;
    QPointer<ExtendLineEdit> m_pLineEditWarnPercent;
    QPointer<QLabel> m_pLabelPercentSign;
    QPointer<QLabel> m_pLabelExtraWarn;
    QPointer<ExtendLineEdit> m_pLineEditExtraWarn;
    QPointer<ExtendLineEdit> m_pLineEditDataVolume;
    QPointer<ExtendLineEdit> m_pLineEditTimeVolume;
    NetInfoUILogic* m_pNetInfoUILogic = nullptr;
    NetInfoSettingUILogic* m_pSettingUILogic = nullptr;
    QString m_strWeekIndex;
    QString m_strMonthIndex;
    QString m_strStartDate;
    QString m_strUnit;

    friend class SettingPageTestAccess;
};

#endif // NETINFOSETTINGUIPLUGIN_H
