// The history window's texts: its volumes and times in the plug-in's unit
// names, the labels of its buckets in the current language, and its captions.
#ifndef HISTORYTEXTS_H
#define HISTORYTEXTS_H

#include "HistoryChartData.h"

#include <QString>

namespace HistoryTexts {

// "1.37 GB": the largest unit the amount reaches, two decimals but for bytes.
QString volume(quint64 bytes);
// "12:05 h" of a connection time.
QString duration(qint64 seconds);
// The bucket a bar stands for: "1 Dec 2024", "Dec 2024", "14:00".
QString bucket(HistoryChartData::View view, qint64 start);
// The short label under a bar: "1", "Dec", "14".
QString axisLabel(HistoryChartData::View view, qint64 start);
// A device's name: the simulated modem and the history before devices were
// told apart by their translated names, the others as the history names them.
QString deviceName(const std::string& id, const std::string& label);

} // namespace HistoryTexts

#endif // HISTORYTEXTS_H
