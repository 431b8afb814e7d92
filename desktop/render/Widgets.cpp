/*
 * Paints captions, fits windows and lists to the space they need, and passes window events to
 * callbacks. The button, check, option and label classes let Qt draw the frame or mark and send
 * the caption through DrawCaption, which gets the place of the underlined letter from
 * AccessKeyIndex. The window and combo classes call std::function members instead of emitting
 * signals, and each may be left empty. FillScreen and KeepOnScreen both measure against the free
 * area of the window's screen. The chart and the backdrop are drawn afresh from their current size
 * at each paint.
 */
#include "desktop/render/Widgets.h"

#include <QAbstractItemView>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHeaderView>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStylePainter>

#include <algorithm>

namespace desktop {

// An ignored close event leaves the window open, with or without a callback, so QWidget::close()
// returns false here. Nothing of the window is touched after the callback.
template <class Base>
void FormWindow<Base>::closeEvent(QCloseEvent* event) {
    event->ignore();
    if (onClose) onClose();
}

// The callback runs before Qt's own handling, and the event is passed on in either case.
template <class Base>
bool FormWindow<Base>::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate && onActivate) onActivate();
    return Base::event(event);
}

// The member bodies are in this source file, so each base class in use needs its instantiation
// here; a new one without it would fail to link.
template class FormWindow<QWidget>;
template class FormWindow<QMdiSubWindow>;
template class FormWindow<QMainWindow>;

// Gives the index in the plain text, not in the caption: "Save &As" becomes "Save As" with 5, and
// "R&&D" becomes "R&D" with -1. Single marks after the first and a mark at the very end are
// dropped.
int AccessKeyIndex(const QString& caption, QString* plain) {
    QString out;
    int index = -1;
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i] != QLatin1Char('&')) {
            out += caption[i];
            continue;
        }
        if (i + 1 < caption.size() && caption[i + 1] == QLatin1Char('&')) {
            out += QLatin1Char('&');
            // Skips the second mark of the pair, which would otherwise be read as the access mark
            // of the next letter.
            ++i;
        } else if (index < 0 && i + 1 < caption.size()) {
            // The marked letter is added in the next round, so the present length is its place,
            // and an index that is not -1 lies inside the plain text.
            index = static_cast<int>(out.size());
        }
    }
    if (plain) *plain = out;
    return index;
}

void DrawCaption(QPainter& p, const QRect& rect, Qt::Alignment alignment, const QString& caption,
                 const QColor& color) {
    QString plain;
    const int key = AccessKeyIndex(caption, &plain);
    const QFontMetrics fm(p.font());
    const int width = fm.horizontalAdvance(plain);
    // QRect::right() is the last pixel inside, hence the 1 added for right alignment: left 10,
    // width 100 and a text of 30 give 109 + 1 - 30 = 80. A centred caption that is too wide sticks
    // out on both sides.
    int x = rect.left();
    if (alignment & Qt::AlignHCenter)
        x += (rect.width() - width) / 2;
    else if (alignment & Qt::AlignRight)
        x = rect.right() + 1 - width;
    int top = rect.top() + (rect.height() - fm.height()) / 2;
    if (alignment & Qt::AlignTop) top = rect.top();
    if (alignment & Qt::AlignBottom) top = rect.bottom() + 1 - fm.height();
    // Qt draws text from its baseline, so the ascent is added to the top.
    const int baseline = top + fm.ascent();
    p.save();
    p.setPen(color);
    p.drawText(QPoint(x, baseline), plain);
    if (key >= 0) {
        // The width of the text before the letter gives the letter's left edge.
        const int letterX = x + fm.horizontalAdvance(plain.left(key));
        const int letterW = fm.horizontalAdvance(plain.at(key));
        // The line is centred under a narrow letter: with a letter of 3 pixels and an average of
        // 7, it is 7 wide and starts 2 pixels left of the letter.
        const int lineW = std::max(letterW, fm.averageCharWidth());
        const int thick = std::max(1, fm.lineWidth());
        // Keeps the line within the font's descent, so it does not run out of the caption's height
        // when the font puts its underline low.
        const int y = std::min(baseline + std::max(1, fm.underlinePos()), baseline + fm.descent() - thick);
        p.fillRect(QRect(letterX + (letterW - lineW) / 2, y, lineW, thick), color);
    }
    p.restore();
}

namespace {

// An enabled widget keeps the Active colour even while its window is not the active one.
QColor TextColor(const QWidget* w, QPalette::ColorRole role) {
    return w->palette().color(w->isEnabled() ? QPalette::Active : QPalette::Disabled, role);
}

// A check box or option: the style draws its mark, the caption is drawn here.
void PaintMarked(QWidget* w, QStyleOptionButton opt, QStyle::ControlElement mark,
                 QStyle::SubElement contents) {
    QStylePainter p(w);
    const QString caption = opt.text;
    // With the text empty the style draws the mark alone; a caption left in would be drawn twice.
    // The option is a copy, and its text is put back before the style is asked for the caption's
    // rectangle.
    opt.text.clear();
    p.drawControl(mark, opt);
    opt.text = caption;
    const QRect r = w->style()->subElementRect(contents, &opt, w);
    DrawCaption(p, r, Qt::AlignLeft | Qt::AlignVCenter, caption, TextColor(w, QPalette::WindowText));
}

}  // namespace

void ButtonWidget::paintEvent(QPaintEvent*) {
    QStylePainter p(this);
    QStyleOptionButton opt;
    initStyleOption(&opt);
    const QString caption = opt.text;
    opt.text.clear();
    p.drawControl(QStyle::CE_PushButton, opt);
    QRect r = style()->subElementRect(QStyle::SE_PushButtonContents, &opt, this);
    // The style moves its own caption while a button is down, so the caption drawn here moves by
    // the same distances.
    if (isDown() || isChecked())
        r.translate(style()->pixelMetric(QStyle::PM_ButtonShiftHorizontal, &opt, this),
                    style()->pixelMetric(QStyle::PM_ButtonShiftVertical, &opt, this));
    DrawCaption(p, r, Qt::AlignCenter, caption, TextColor(this, QPalette::ButtonText));
}

void CheckWidget::paintEvent(QPaintEvent*) {
    QStyleOptionButton opt;
    initStyleOption(&opt);
    PaintMarked(this, opt, QStyle::CE_CheckBox, QStyle::SE_CheckBoxContents);
}

void OptionWidget::paintEvent(QPaintEvent*) {
    QStyleOptionButton opt;
    initStyleOption(&opt);
    PaintMarked(this, opt, QStyle::CE_RadioButton, QStyle::SE_RadioButtonContents);
}

void LabelWidget::paintEvent(QPaintEvent* event) {
    QString plain;
    // PlainText marks a label whose caption has no access key to show; see syncPlainContent, which
    // sets the format by the buddy.
    const bool ownKey = buddy() && textFormat() != Qt::PlainText && AccessKeyIndex(text(), &plain) >= 0;
    const QRect r = contentsRect();
    // A caption too wide for one line goes to QLabel, which can wrap it; DrawCaption draws a
    // single line.
    if (!ownKey || fontMetrics().horizontalAdvance(plain) > r.width()) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter p(this);
    drawFrame(&p);
    DrawCaption(p, r.adjusted(margin(), margin(), -margin(), -margin()), alignment(), text(),
                TextColor(this, foregroundRole()));
}

// The list must be open before FitPopup, which returns at once for a list that is not visible.
void ComboWidget::showPopup() {
    QComboBox::showPopup();
    FitPopup();
    if (onPopup) onPopup(true);
}

void ComboWidget::FitPopup() {
    // The list is as wide as its longest entry, however narrow the box is.
    QAbstractItemView* list = view();
    QWidget* popup = list->window();
    // While the list has no popup of its own, its window is the form itself, and widening that
    // would resize the form.
    if (popup == window() || !list->isVisible()) return;
    list->setTextElideMode(Qt::ElideNone);
    const QFontMetrics metrics(list->font());
    int widest = 0;
    for (int i = 0; i < count(); ++i) widest = std::max(widest, metrics.horizontalAdvance(itemText(i)));
    const int scrollBar = count() > maxVisibleItems() ? style()->pixelMetric(QStyle::PM_ScrollBarExtent) : 0;
    // A widest entry of 180, a frame of 1, no scroll bar and an average character of 6 need 180 +
    // 2 + 0 + 24 = 206 pixels.
    const int need = widest + 2 * list->frameWidth() + scrollBar + 4 * metrics.averageCharWidth();
    list->setMinimumWidth(need);
    // The popup's frame is placed at the box's width whatever the list asks:
    // widen it, kept on the screen.
    if (list->width() >= need) return;
    QRect r = popup->geometry();
    // Adds just what the list lacks, so the popup keeps its own borders: a list of 120 that needs
    // 206 widens the popup by 86.
    r.setWidth(r.width() + need - list->width());
    if (const QScreen* screen = popup->screen()) {
        const QRect room = screen->availableGeometry();
        // The left edge is checked last and so wins: a popup wider than the screen shows the start
        // of its entries.
        if (r.right() > room.right()) r.moveRight(room.right());
        if (r.left() < room.left()) r.moveLeft(room.left());
    }
    popup->setGeometry(r);
}

void ComboWidget::hidePopup() {
    QComboBox::hidePopup();
    if (onPopup) onPopup(false);
}

QSize ColumnsList::sizeHint() const {
    QSize hint = QTreeWidget::sizeHint();
    // Room for the scroll bar is counted even when none is shown, so that one appearing later does
    // not cover the last column.
    const int need = header()->length() + 2 * frameWidth() + verticalScrollBar()->sizeHint().width();
    hint.setWidth(std::max(hint.width(), need));
    return hint;
}

QSize ColumnsGrid::sizeHint() const {
    QSize hint = QTableWidget::sizeHint();
    // isHidden() is true only for a header hidden on purpose. isVisible() would also be false
    // before the window is shown, when the size is often asked for.
    const int rowHeads = verticalHeader()->isHidden() ? 0 : verticalHeader()->sizeHint().width();
    const int need =
        rowHeads + horizontalHeader()->length() + 2 * frameWidth() + verticalScrollBar()->sizeHint().width();
    hint.setWidth(std::max(hint.width(), need));
    return hint;
}

namespace {

// Gives an empty rectangle when there is no screen at all; both callers check for that through its
// size.
QRect FreeArea(QWidget* window) {
    QScreen* screen = window->screen();
    if (!screen) screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

}  // namespace

void FillScreen(QWidget* window) {
    const QRect room = FreeArea(window);
    // A missing or very small screen area gives a fixed size, and the window is not maximized.
    if (room.width() < 640 || room.height() < 480) {
        window->resize(1024, 720);
        return;
    }
    window->setGeometry(room);
    window->setWindowState(window->windowState() | Qt::WindowMaximized);
}

void KeepOnScreen(QWidget* window) {
    const QRect room = FreeArea(window);
    if (room.isEmpty()) return;
    // resize() sets the size without the frame, so the frame is taken off the room first: 1920 by
    // 1040 with a frame of 16 by 39 leaves 1904 by 1001.
    const QSize frameExtra = window->frameGeometry().size() - window->size();
    const QSize fits = window->size().boundedTo(room.size() - frameExtra);
    if (fits != window->size()) window->resize(fits);
    const QRect frame = window->frameGeometry();
    QPoint at = frame.topLeft();
    // A frame 800 wide on a screen whose last pixel is 1919 moves to 1919 - 800 + 1 = 1120.
    if (frame.right() > room.right()) at.setX(room.right() - frame.width() + 1);
    if (frame.bottom() > room.bottom()) at.setY(room.bottom() - frame.height() + 1);
    // Left and top are applied last, so a frame still too large keeps its top left corner, with
    // the title bar, on the screen.
    at.setX(std::max(at.x(), room.left()));
    at.setY(std::max(at.y(), room.top()));
    if (at != frame.topLeft()) window->move(at);
}

QIcon ProgramIcon() {
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(40, 90, 150));
    p.drawRoundedRect(QRectF(1, 1, 30, 30), 6, 6);
    QFont font = p.font();
    // A size in pixels keeps the letter in proportion to the 32 by 32 picture whatever the
    // screen's resolution.
    font.setPixelSize(22);
    font.setBold(true);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QRectF(0, 0, 32, 32), Qt::AlignCenter, QStringLiteral("K"));
    return QIcon(pixmap);
}

Backdrop::Backdrop(QWidget* parent) : QMdiArea(parent) {
    setBackground(QColor(128, 128, 128));
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

void Backdrop::paintEvent(QPaintEvent* event) {
    QMdiArea::paintEvent(event);
    // The picture: a kestrel's wing over the program's name.
    QPainter p(viewport());
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF area = viewport()->rect();
    // An area of 800 by 600 gives a size of 270, and the wing and text scale with it. Below 60 the
    // plain background is left.
    const double size = std::min(area.width(), area.height()) * 0.45;
    if (size < 60) return;
    const QPointF c = area.center() - QPointF(0, size * 0.12);
    QPainterPath wing;
    wing.moveTo(c + QPointF(-size * 0.5, size * 0.05));
    // The first curve runs along the upper edge to the right tip, the second returns along the
    // lower edge to the start and so closes the shape.
    wing.cubicTo(c + QPointF(-size * 0.2, -size * 0.35), c + QPointF(size * 0.2, -size * 0.35),
                 c + QPointF(size * 0.5, -size * 0.1));
    wing.cubicTo(c + QPointF(size * 0.15, -size * 0.12), c + QPointF(-size * 0.1, -size * 0.02),
                 c + QPointF(-size * 0.5, size * 0.05));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(150, 150, 150));
    p.drawPath(wing);
    QFont font = p.font();
    font.setPointSizeF(size * 0.11);
    font.setBold(true);
    p.setFont(font);
    p.setPen(QColor(152, 152, 152));
    p.drawText(QRectF(area.left(), c.y() + size * 0.05, area.width(), size * 0.25),
               Qt::AlignHCenter | Qt::AlignTop, QStringLiteral("Kestravon"));
}

void ChartWidget::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), palette().base());
    const auto& points = chart_.Points();
    const QFontMetrics fm(font());
    const int top = fm.height() + 6, bottom = height() - fm.height() - 6, left = 8, right = width() - 8;
    p.setPen(palette().text().color());
    p.drawText(QRect(0, 2, width(), fm.height()), Qt::AlignHCenter,
               QString::fromStdString(chart_.SeriesLabel()));
    // The label is already drawn, so a chart without points, or too small for bars, still shows
    // its name.
    if (points.empty() || bottom <= top || right <= left) return;
    // Starting both at 0 keeps the zero line inside the range. Points 30 and -10 between top 20
    // and bottom 180 put 30 at 20, zero at 140 and -10 at 180.
    double high = 0, low = 0;
    for (double v : points) high = std::max(high, v), low = std::min(low, v);
    // When every point is 0 the range would be empty and yOf would divide by zero.
    if (high == low) high = low + 1;
    const auto yOf = [&](double v) {
        return top + static_cast<int>((high - v) / (high - low) * (bottom - top));
    };
    const int zero = yOf(0);
    const double slot = static_cast<double>(right - left) / static_cast<double>(points.size());
    for (std::size_t i = 0; i < points.size(); ++i) {
        const int x = left + static_cast<int>(slot * static_cast<double>(i)) + 2;
        // Each bar leaves 2 pixels free on both sides of its slot; with many points the slots get
        // narrow, and 1 pixel is the least.
        const int w = std::max(1, static_cast<int>(slot) - 4);
        const int y = yOf(points[i]);
        // Debit balances above the line in blue, credit below in red.
        p.fillRect(QRect(x, std::min(y, zero), w, std::max(1, std::abs(zero - y))),
                   points[i] >= 0 ? QColor(40, 90, 200) : QColor(200, 50, 50));
        p.drawText(QRect(x, bottom + 3, w, fm.height()), Qt::AlignHCenter, QString::number(i + 1));
    }
    p.setPen(palette().mid().color());
    p.drawLine(left, zero, right, zero);
}

}  // namespace desktop
