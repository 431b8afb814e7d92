#pragma once
// Conversions between the form runtime's values and Qt's: texts, twips, keys,
// colours, dates.
#include <QColor>
#include <QDateTime>
#include <QString>

#include <string>

#include "platform/base/Date.h"

class QKeyEvent;

namespace desktop {

inline QString Q(const std::string& s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}
inline std::string S(const QString& s) { return s.toStdString(); }

// A caption without its access-key markers: "&&" shows one "&".
QString PlainCaption(const std::string& caption);

// Twips to pixels of the screen (1440 twips to the inch).
int Px(int twips);
int Twips(int px);

// Offsets in the runtime's text (UTF-8 bytes, line breaks as CR LF) and in the
// widget's text (UTF-16 units, line breaks as LF).
int WidgetOffset(const std::string& text, int byteOffset);
int ModelOffset(const std::string& text, int widgetOffset);
// The text as a widget shows it: CR LF as LF.
QString WidgetText(const std::string& text);

// The key code and shift state of the runtime for a Qt key; 0 for keys it has none for.
int KeyCode(const QKeyEvent& event);
int ShiftState(Qt::KeyboardModifiers modifiers);

// &HBBGGRR colours; -1 the default.
QColor ToQColor(long color);
long FromQColor(const QColor& color);

QDateTime ToQDateTime(const kv::Date& date);
kv::Date FromQDateTime(const QDateTime& value);

// The date picker's format as a Qt display format.
QString DisplayFormat(int format, const std::string& customFormat);

}  // namespace desktop
