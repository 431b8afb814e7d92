#pragma once
// Small Qt widget classes the renderer needs where a signal is missing: the
// close box of each kind of window, a combo box that tells when its list opens
// and closes, and the main window's backdrop. None needs moc.
#include <QCheckBox>
#include <QComboBox>
#include <QIcon>
#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTreeWidget>
#include <QWidget>

#include <functional>

#include "platform/ui/Chart.h"

namespace desktop {

// Calls a function for the events of another object.
class EventHook : public QObject {
public:
    EventHook(QObject* target, std::function<bool(QEvent*)> fn) : QObject(target), fn_(std::move(fn)) {
        target->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override { return fn_(event); }

private:
    std::function<bool(QEvent*)> fn_;
};

// The close box asks the runtime; the window goes when the form unloads.
template <class Base>
class FormWindow : public Base {
public:
    using Base::Base;
    std::function<void()> onClose;
    std::function<void()> onActivate;

protected:
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;
};

using TopWindow = FormWindow<QWidget>;
using ChildWindow = FormWindow<QMdiSubWindow>;
using MainWindow = FormWindow<QMainWindow>;

// A caption's text without its "&" marks and the place of its access key in
// that text; -1 when it has none.
int AccessKeyIndex(const QString& caption, QString* plain = nullptr);
// Draws a one-line caption in the rectangle with its access key underlined by
// a line at least as wide as an average letter: the style's own underline is
// as wide as the letter, which under an "l" or an "i" can hardly be seen.
void DrawCaption(QPainter& p, const QRect& rect, Qt::Alignment alignment, const QString& caption,
                 const QColor& color);

// Buttons, check boxes and options that draw their caption that way.
class ButtonWidget : public QPushButton {
public:
    using QPushButton::QPushButton;

protected:
    void paintEvent(QPaintEvent* event) override;
};

class CheckWidget : public QCheckBox {
public:
    using QCheckBox::QCheckBox;

protected:
    void paintEvent(QPaintEvent* event) override;
};

class OptionWidget : public QRadioButton {
public:
    using QRadioButton::QRadioButton;

protected:
    void paintEvent(QPaintEvent* event) override;
};

// A field's label: its access key drawn the same way where its caption fits one line.
class LabelWidget : public QLabel {
public:
    using QLabel::QLabel;

protected:
    void paintEvent(QPaintEvent* event) override;
};

class ComboWidget : public QComboBox {
public:
    using QComboBox::QComboBox;
    std::function<void(bool shown)> onPopup;
    void showPopup() override;
    void hidePopup() override;
    // Widens an open list to its longest entry.
    void FitPopup();
};

// A chart control's series: a bar per point from the zero line, the label
// above, the points numbered along the axis.
class ChartWidget : public QWidget {
public:
    ChartWidget(QWidget* parent, const ui::Chart& chart) : QWidget(parent), chart_(chart) {}

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const ui::Chart& chart_;
};

// A list view and a grid that ask for the width of their columns, so that a
// window sized from its content shows them; the screen or area bounds it.
class ColumnsList : public QTreeWidget {
public:
    using QTreeWidget::QTreeWidget;
    QSize sizeHint() const override;
};

class ColumnsGrid : public QTableWidget {
public:
    using QTableWidget::QTableWidget;
    QSize sizeHint() const override;
};

// The main window at start: the whole screen it is given.
void FillScreen(QWidget* window);
// A top-level window wholly on its screen: no larger than the screen's free
// area, and moved inside it (never to a negative position).
void KeepOnScreen(QWidget* window);

// The program's icon, drawn rather than shipped.
QIcon ProgramIcon();

// The main window's client area: grey with the program's picture in the middle.
class Backdrop : public QMdiArea {
public:
    explicit Backdrop(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace desktop
