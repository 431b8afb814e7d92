// The plain controls: labels, command buttons, check and option buttons,
// frames, pictures, lines and shapes.
#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>

#include "desktop/render/Convert.h"
#include "desktop/render/FormView.h"
#include "desktop/render/ViewParts.h"
#include "desktop/render/Widgets.h"

namespace desktop {

using namespace view;

// Picks the Qt class for the control's kind and sets what stays fixed for the widget's life;
// captions and values come later from syncPlainContent. The static casts there and in connectPlain
// rely on the classes chosen here, so the three switches must change together. A kind not listed
// gives null.
QWidget* FormView::makePlain(Bound& b, QWidget* parent) {
    ui::Control& c = *b.control;
    switch (c.Kind()) {
        case ControlKind::Label: {
            auto* l = new LabelWidget(parent);
            l->setTextFormat(Qt::PlainText);
            return l;
        }
        case ControlKind::CommandButton: {
            auto* button = new ButtonWidget(parent);
            // Qt can make an auto-default button the default one when it gets the focus; with this
            // off, the control's Default() decides, set in syncPlainContent.
            button->setAutoDefault(false);
            return button;
        }
        case ControlKind::CheckBox:
            return new CheckWidget(parent);
        case ControlKind::OptionButton: {
            auto* r = new OptionWidget(parent);
            // Qt unchecks the siblings of an auto-exclusive radio button by itself and refuses to
            // uncheck the checked one. Both would go against the values copied from the controls.
            r->setAutoExclusive(false);
            return r;
        }
        case ControlKind::Frame:
            return new QGroupBox(parent);
        case ControlKind::Picture: {
            // A chart reports the kind Picture too, so its class tells it apart. The widget keeps
            // a reference to the chart, which must outlive it.
            if (const auto* chart = dynamic_cast<const ui::Chart*>(&c)) {
                auto* w = new ChartWidget(parent, *chart);
                w->setMinimumHeight(120);
                return w;
            }
            auto* l = new QLabel(parent);
            l->setAlignment(Qt::AlignCenter);
            return l;
        }
        case ControlKind::Line: {
            auto* line = new QFrame(parent);
            line->setFrameShape(QFrame::HLine);
            line->setFrameShadow(QFrame::Sunken);
            return line;
        }
        case ControlKind::Shape: {
            auto* shape = new QFrame(parent);
            shape->setFrameShape(QFrame::Box);
            return shape;
        }
        default:
            return nullptr;
    }
}

void FormView::connectPlain(Bound& b) {
    ui::Control* c = b.control;
    QWidget* w = b.widget;
    switch (c->Kind()) {
        case ControlKind::CommandButton:
            QObject::connect(static_cast<QPushButton*>(w), &QPushButton::clicked,
                             [this, c] { act([c] { return ui::input::Click(*c); }); });
            break;
        case ControlKind::CheckBox:
        case ControlKind::OptionButton:
            // Qt emits clicked for the user's click but not for setChecked or setCheckState, so
            // copying a value to the widget raises no Click of its own.
            QObject::connect(static_cast<QAbstractButton*>(w), &QAbstractButton::clicked, [this, c] {
                act([c] { return ui::input::Click(*c); });
                // The binding is looked up again, not captured, because the click's code has run
                // in between; when it is gone, nothing is synced.
                if (Bound* now = find(*c)) syncContent(*now);  // shows the model's value, whatever Qt toggled
            });
            break;
        default:
            break;
    }
}

void FormView::syncPlainContent(Bound& b) {
    ui::Control& c = *b.control;
    QWidget* w = b.widget;
    switch (c.Kind()) {
        case ControlKind::Label: {
            auto& l = static_cast<ui::Label&>(c);
            auto* label = static_cast<QLabel*>(w);
            // A label with a buddy keeps the "&" in its text, and a format other than PlainText,
            // because LabelWidget needs both to draw the access key. Any other label gets the
            // caption from PlainCaption.
            label->setText(b.buddy ? Q(l.Caption()) : PlainCaption(l.Caption()));
            label->setTextFormat(b.buddy ? Qt::AutoText : Qt::PlainText);
            label->setAlignment(TextAlignment(l.Alignment()));
            if (label->font().bold() != l.FontBold()) {
                QFont font = label->font();
                font.setBold(l.FontBold());
                label->setFont(font);
            }
            // A label given a width breaks a long text into lines, as a window's help text.
            label->setWordWrap(l.Width() > 0);
            // An invalid colour stands for no background of its own: filling is turned off, and a
            // colour left in the palette by an earlier sync is no longer painted.
            if (QColor back = ToQColor(l.BackColor()); back.isValid()) {
                QPalette palette = label->palette();
                palette.setColor(QPalette::Window, back);
                label->setPalette(palette);
                label->setAutoFillBackground(true);
            } else {
                label->setAutoFillBackground(false);
            }
            break;
        }
        case ControlKind::CommandButton: {
            auto& m = static_cast<ui::CommandButton&>(c);
            auto* button = static_cast<QPushButton*>(w);
            button->setText(Q(m.Caption()));
            button->setDefault(m.Default());
            break;
        }
        case ControlKind::CheckBox: {
            auto& m = static_cast<ui::CheckBox&>(c);
            auto* box = static_cast<QCheckBox*>(w);
            box->setText(Q(m.Caption()));
            // Setting the partial state turns Qt's third state on, and it stays on. Clearing it
            // for the other values keeps a click from cycling through the grey state after the
            // value goes from grayed to checked.
            box->setTristate(m.Value() == ui::vbGrayed);
            box->setCheckState(m.Value() == ui::vbChecked  ? Qt::Checked
                               : m.Value() == ui::vbGrayed ? Qt::PartiallyChecked
                                                           : Qt::Unchecked);
            break;
        }
        case ControlKind::OptionButton: {
            auto& m = static_cast<ui::OptionButton&>(c);
            auto* r = static_cast<QRadioButton*>(w);
            r->setText(Q(m.Caption()));
            // Unchecking works here because makePlain turned auto-exclusion off.
            r->setChecked(m.Value());
            break;
        }
        case ControlKind::Frame:
            static_cast<QGroupBox*>(w)->setTitle(Q(static_cast<ui::Frame&>(c).Caption()));
            break;
        case ControlKind::Picture: {
            // ChartWidget reads the points while painting, so a repaint is enough. It is no QLabel
            // and must not reach the code below.
            if (dynamic_cast<const ui::Chart*>(&c)) {
                w->update();
                break;
            }
            const std::string& path = static_cast<ui::Picture&>(c).PicturePath();
            // An empty path clears the picture, and a file Qt cannot load gives a null pixmap,
            // which leaves the label empty as well.
            if (auto* label = As<QLabel>(w)) label->setPixmap(path.empty() ? QPixmap() : QPixmap(Q(path)));
            break;
        }
        default:
            break;
    }
}

}  // namespace desktop
