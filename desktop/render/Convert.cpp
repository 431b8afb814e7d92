/*
 * Translates positions, text offsets, keys, colours and dates between the form runtime and Qt with
 * small functions that hold no state, apart from the two factors behind Px and Twips. Those
 * factors, Dpi and FontScale, are measured once and then kept, so pixel sizes stay consistent with
 * each other for the whole run. WidgetOffset, ModelOffset and WidgetText belong together: they
 * share the rule that a carriage return takes no place in the widget, and a change to one must be
 * made in the others.
 */
#include "desktop/render/Convert.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>

#include <algorithm>

#include "platform/ui/Constants.h"
#include "platform/ui/Menu.h"

namespace desktop {

QString PlainCaption(const std::string& caption) { return Q(ui::DisplayCaption(caption)); }

namespace {

double Dpi() {
    // Measured at the first call and kept, so that call must come after the QGuiApplication
    // exists; without a screen 96 stays in force for good.
    static double dpi = [] {
        QScreen* screen = QGuiApplication::primaryScreen();
        double d = screen ? screen->logicalDotsPerInch() : 96.0;
        return d > 0 ? d : 96.0;
    }();
    return dpi;
}

// UTF-16 units of the character that starts with this UTF-8 lead byte; 0 for a
// continuation byte and for CR, which the widget does not show.
int UnitsOf(unsigned char lead) {
    if (lead == '\r') return 0;
    if ((lead & 0xC0) == 0x80) return 0;
    // A four-byte UTF-8 character lies above U+FFFF and takes a surrogate pair in UTF-16.
    if ((lead & 0xF8) == 0xF0) return 2;
    return 1;
}

}  // namespace

// The windows were laid out in twips for an 8-point system font; the desktop's
// font is wider, so its real character width scales them, never below 1:1.
namespace {
double FontScale() {
    static double scale = [] {
        if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return 1.0;
        const double average = QFontMetricsF(QGuiApplication::font()).averageCharWidth();
        const double designed = 5.5 * Dpi() / 96.0;  // the 8-point font's average width
        // At 96 dpi an average width of 6.6 pixels gives 6.6 / 5.5 = 1.2. The upper bound keeps a
        // very wide font from more than doubling the windows.
        return std::clamp(average / designed, 1.0, 2.0);
    }();
    return scale;
}
}  // namespace

// Both directions round to whole units, so a round trip can drift: at 96 dpi and scale 1, 100
// twips become 7 pixels, which become 105 twips.
int Px(int twips) { return static_cast<int>(twips * Dpi() * FontScale() / 1440.0 + 0.5); }
int Twips(int px) { return static_cast<int>(px * 1440.0 / (Dpi() * FontScale()) + 0.5); }

// In "a", CR, LF, "b" the byte offset 3 gives 2, since the CR counts nothing. An offset beyond the
// end counts the whole text.
int WidgetOffset(const std::string& text, int byteOffset) {
    int units = 0;
    for (int i = 0; i < byteOffset && i < static_cast<int>(text.size()); ++i)
        units += UnitsOf(static_cast<unsigned char>(text[i]));
    return units;
}

int ModelOffset(const std::string& text, int widgetOffset) {
    int units = 0;
    int i = 0;
    const int n = static_cast<int>(text.size());
    // Each pass takes one lead byte, then its continuation bytes, so the result never splits a
    // character. The inner loop stops at a CR: in "a", CR, LF, "b" the widget offset 1 gives byte
    // 1, before the line break, and 2 gives byte 3, after it.
    while (i < n && units < widgetOffset) {
        units += UnitsOf(static_cast<unsigned char>(text[i]));
        ++i;
        while (i < n && UnitsOf(static_cast<unsigned char>(text[i])) == 0 && text[i] != '\r') ++i;
    }
    return i;
}

QString WidgetText(const std::string& text) {
    QString s = Q(text);
    s.remove(QLatin1Char('\r'));
    return s;
}

int ShiftState(Qt::KeyboardModifiers m) {
    int shift = 0;
    if (m & Qt::ShiftModifier) shift |= ui::vbShiftMask;
    if (m & Qt::ControlModifier) shift |= ui::vbCtrlMask;
    if (m & Qt::AltModifier) shift |= ui::vbAltMask;
    return shift;
}

int KeyCode(const QKeyEvent& event) {
    const int k = event.key();
    // The three range tests rely on the runtime's letter, digit and function key codes being
    // consecutive, as Qt's are.
    if (k >= Qt::Key_A && k <= Qt::Key_Z) return ui::vbKeyA + (k - Qt::Key_A);
    if (k >= Qt::Key_0 && k <= Qt::Key_9) return ui::vbKey0 + (k - Qt::Key_0);
    if (k >= Qt::Key_F1 && k <= Qt::Key_F12) return ui::vbKeyF1 + (k - Qt::Key_F1);
    switch (k) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return ui::vbKeyReturn;
        case Qt::Key_Tab:
        // Qt reports Shift+Tab as a key of its own; the shift itself comes from ShiftState.
        case Qt::Key_Backtab:
            return ui::vbKeyTab;
        case Qt::Key_Escape:
            return ui::vbKeyEscape;
        case Qt::Key_Backspace:
            return ui::vbKeyBack;
        case Qt::Key_Delete:
            return ui::vbKeyDelete;
        case Qt::Key_Insert:
            return ui::vbKeyInsert;
        case Qt::Key_Home:
            return ui::vbKeyHome;
        case Qt::Key_End:
            return ui::vbKeyEnd;
        case Qt::Key_Left:
            return ui::vbKeyLeft;
        case Qt::Key_Up:
            return ui::vbKeyUp;
        case Qt::Key_Right:
            return ui::vbKeyRight;
        case Qt::Key_Down:
            return ui::vbKeyDown;
        case Qt::Key_PageUp:
            return ui::vbKeyPageUp;
        case Qt::Key_PageDown:
            return ui::vbKeyPageDown;
        case Qt::Key_Space:
            return ui::vbKeySpace;
        case Qt::Key_Shift:
            return ui::vbKeyShift;
        case Qt::Key_Control:
            return ui::vbKeyControl;
        case Qt::Key_Alt:
            return 18;
        case Qt::Key_Semicolon:
            return 186;
        case Qt::Key_Equal:
            return 187;
        case Qt::Key_Comma:
            return 188;
        case Qt::Key_Minus:
            return 189;
        case Qt::Key_Period:
            return 190;
        case Qt::Key_Slash:
            return 191;
        case Qt::Key_QuoteLeft:
            return 192;
        case Qt::Key_BracketLeft:
            return 219;
        case Qt::Key_Backslash:
            return 220;
        case Qt::Key_BracketRight:
            return 221;
        case Qt::Key_Apostrophe:
            return 222;
        default:
            return 0;
    }
}

QColor ToQColor(long color) {
    // A negative value becomes an invalid QColor, which Qt takes as no colour set.
    if (color < 0) return {};
    return QColor(static_cast<int>(color & 0xFF), static_cast<int>((color >> 8) & 0xFF),
                  static_cast<int>((color >> 16) & 0xFF));
}

// Red goes in the lowest byte, so pure blue gives 0xFF0000. Alpha is dropped, and an invalid
// colour gives 0, not -1.
long FromQColor(const QColor& c) { return c.red() | (c.green() << 8) | (static_cast<long>(c.blue()) << 16); }

QDateTime ToQDateTime(const kv::Date& d) {
    int s = d.SecondsOfDay();
    // 3725 seconds split into 1 hour, 2 minutes and 5 seconds.
    return QDateTime(QDate(d.Year(), d.Month(), d.Day()), QTime(s / 3600, (s / 60) % 60, s % 60));
}

// Milliseconds are dropped, as the runtime's date is built from whole seconds.
kv::Date FromQDateTime(const QDateTime& v) {
    const QDate d = v.date();
    const QTime t = v.time();
    return kv::Date::FromYmd(d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second());
}

QString DisplayFormat(int format, const std::string& customFormat) {
    switch (format) {
        case ui::dtpTime:
            return QStringLiteral("hh:mm:ss");
        case ui::dtpLongDate:
            return QStringLiteral("dd MMMM yyyy");
        // Without an AM/PM field Qt's h runs from 0 to 23, so the replacement keeps a 24-hour
        // clock. An empty custom format falls through to the short date.
        case ui::dtpCustom:
            // The picker's letters (d, M, y, H, m, s) read the same in Qt.
            if (!customFormat.empty()) return Q(customFormat).replace(QLatin1Char('H'), QLatin1Char('h'));
            [[fallthrough]];
        default:
            return QStringLiteral("dd-MM-yyyy");
    }
}

}  // namespace desktop
