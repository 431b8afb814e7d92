// The bars of a window: its menus, toolbar and status bar, and the tab strip
// and progress bar.
#include <QApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QStatusBar>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTime>
#include <QTimer>
#include <QToolBar>

#include <algorithm>
#include <map>

#include "desktop/render/Convert.h"
#include "desktop/render/FormView.h"
#include "desktop/render/LockKeys.h"
#include "desktop/render/ViewParts.h"

namespace desktop {

using namespace view;

namespace {

// Toolbar images by key: the desktop's own icons where the key names one.
QIcon ToolIcon(const std::string& image) {
    // An empty image gives a null icon at once. Otherwise the icon theme is asked first, with the
    // name spelled as it came, and the table below serves only the names the theme doesn't have.
    if (image.empty()) return {};
    QIcon icon = QIcon::fromTheme(Q(image));
    if (!icon.isNull()) return icon;
    // Built once, on the first call that gets this far. The keys are lower case, and the lookup
    // lowers the image's name to match: "Save" finds "save". A name in neither place gives a null
    // icon, not an error.
    static const std::map<std::string, QStyle::StandardPixmap> known = {
        {"open", QStyle::SP_DialogOpenButton},
        {"save", QStyle::SP_DialogSaveButton},
        {"new", QStyle::SP_FileIcon},
        {"delete", QStyle::SP_TrashIcon},
        {"help", QStyle::SP_DialogHelpButton},
        {"close", QStyle::SP_DialogCloseButton},
        {"find", QStyle::SP_FileDialogContentsView},
        {"folder", QStyle::SP_DirIcon},
        {"print", QStyle::SP_FileDialogDetailedView},
        {"report", QStyle::SP_FileDialogListView},
        {"home", QStyle::SP_DirHomeIcon},
        {"computer", QStyle::SP_ComputerIcon},
    };
    auto it = known.find(S(Q(image).toLower()));
    if (it == known.end()) return {};
    return QApplication::style()->standardIcon(it->second);
}

}  // namespace

// Makes the bare widget; syncBarContent and the methods it calls fill it from the model. Null
// means the control is none of the four kinds built here. The parent owns the widget.
QWidget* FormView::makeBar(Bound& b, QWidget* parent) {
    ui::Control& c = *b.control;
    switch (c.Kind()) {
        case ControlKind::TabStrip: {
            auto* tabs = new QTabWidget(parent);
            // The tab bar is a widget of its own inside the QTabWidget, and clicks on the tabs
            // reach it first, so it carries the control's pointer itself.
            tabs->tabBar()->setProperty(kControl, QVariant::fromValue(static_cast<void*>(&c)));
            return tabs;
        }
        case ControlKind::ProgressBar: {
            auto* bar = new QProgressBar(parent);
            // A fixed scale of 1000 steps: the model's limits are fractions or any other range,
            // and syncBarContent converts to this scale.
            bar->setRange(0, 1000);
            bar->setTextVisible(false);
            return bar;
        }
        case ControlKind::StatusBar: {
            auto* bar = new QStatusBar(parent);
            bar->setSizeGripEnabled(form_.IsMDIForm());
            return bar;
        }
        case ControlKind::Toolbar: {
            auto* bar = new QToolBar(parent);
            bar->setMovable(false);
            bar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
            return bar;
        }
        default:
            return nullptr;
    }
}

void FormView::connectTabs(Bound& b) {
    ui::Control* c = b.control;
    QObject::connect(static_cast<QTabWidget*>(b.widget), &QTabWidget::currentChanged, [this, c](int page) {
        // currentChanged also comes when code sets the page, which syncing_ marks, and with -1
        // when no page is left. Neither is a choice by the user.
        if (syncing_ || page < 0) return;
        act([c, page] { return ui::input::ChooseTab(static_cast<ui::TabStrip&>(*c), page); });
        // The control is looked up again because the code run by act may have removed its binding.
        // The sync then returns the widget to the model's tab if the model didn't take the chosen
        // one.
        if (Bound* now = find(*c)) syncContent(*now);
    });
}

void FormView::syncBarContent(Bound& b) {
    ui::Control& c = *b.control;
    QWidget* w = b.widget;
    switch (c.Kind()) {
        case ControlKind::TabStrip: {
            auto& m = static_cast<ui::TabStrip&>(c);
            auto* tabs = static_cast<QTabWidget*>(w);
            // Stops at the shorter of the two counts, so no index runs out of range while the
            // widget's pages and the model's tabs differ in number. No page is added here.
            for (int i = 0; i < tabs->count() && i < m.Tabs(); ++i) {
                tabs->setTabText(i, Q(m.TabCaption(i)));
                tabs->setTabVisible(i, m.TabVisible(i));
                tabs->setTabEnabled(i, m.TabEnabled(i));
            }
            // Comes after the loop, because Qt moves to another page by itself when the current
            // one is hidden or disabled; this puts the model's choice back.
            if (m.Tab() < tabs->count()) tabs->setCurrentIndex(m.Tab());
            break;
        }
        case ControlKind::ProgressBar: {
            auto& m = static_cast<ui::ProgressBar&>(c);
            // With Min 0, Max 50 and Value 20 the bar stands at 20 / 50 * 1000 = 400. An empty or
            // reversed range shows 0, which also avoids dividing by zero.
            double span = m.Max() - m.Min();
            static_cast<QProgressBar*>(w)->setValue(
                span > 0 ? static_cast<int>((m.Value() - m.Min()) / span * 1000) : 0);
            break;
        }
        case ControlKind::StatusBar:
            syncStatusBar(b);
            break;
        case ControlKind::Toolbar:
            syncToolbar(b);
            break;
        default:
            break;
    }
}

// Makes the labels anew only when the number of panels has changed; otherwise the existing ones
// are updated in place, so a change of text causes no rebuild.
void FormView::syncStatusBar(Bound& b) {
    auto& sb = static_cast<ui::StatusBar&>(*b.control);
    auto* bar = static_cast<QStatusBar*>(b.widget);
    if (static_cast<int>(b.panels.size()) != sb.PanelCount()) {
        for (QLabel* l : b.panels) {
            // removeWidget only takes the label off the bar and hides it; deleteLater is what
            // frees it, once the current event has ended.
            bar->removeWidget(l);
            l->deleteLater();
        }
        b.panels.clear();
        bool timed = false;
        for (int i = 1; i <= sb.PanelCount(); ++i) {
            const auto& p = sb.Panels(i);
            auto* label = new QLabel(bar);
            label->setFrameShape(QFrame::StyledPanel);
            label->setFrameShadow(QFrame::Sunken);
            label->setContentsMargins(4, 0, 4, 0);
            if (p.Style == ui::sbrCaps || p.Style == ui::sbrNum || p.Style == ui::sbrIns)
                label->setAlignment(Qt::AlignCenter);
            // Any style but plain text shows something that changes without the model being
            // touched, so it needs the timer.
            timed = timed || p.Style != ui::sbrText;
            // A panel with a width of its own gets stretch 0, one without gets 1 and shares the
            // room left over. With widths 0 and 900 the first panel takes all the second leaves.
            bar->addWidget(label, p.Width > 0 ? 0 : 1);
            b.panels.push_back(label);
        }
        // One timer serves every status bar of this view, as refreshLockPanels goes through all
        // bound controls. It is therefore made once, and a later rebuild of the panels finds it
        // running.
        if (timed && !clockTimer_) {
            clockTimer_ = new QTimer;
            clockTimer_->setInterval(500);
            QObject::connect(clockTimer_, &QTimer::timeout, [this] { refreshLockPanels(); });
            clockTimer_->start();
        }
    }
    for (int i = 1; i <= sb.PanelCount(); ++i) {
        const auto& p = sb.Panels(i);
        // The model counts panels from 1, the labels are stored from 0: panel 1 is label 0. The
        // rebuild above guarantees a label for each panel.
        QLabel* label = b.panels[i - 1];
        label->setVisible(p.Visible);
        label->setMinimumWidth(p.Width > 0 ? Px(p.Width) : 0);
        if (p.Style == ui::sbrText) label->setText(Q(p.Text));
    }
    // Fills the panels skipped by the loop at once, rather than leaving them blank or stale until
    // the next tick.
    refreshLockPanels();
}

void FormView::refreshLockPanels() {
    // The timer can still tick after the view is detached; the controls aren't read then.
    if (detached_) return;
    const LockState locks = ReadLockState();
    for (auto& [c, b] : bound_) {
        if (c->Kind() != ControlKind::StatusBar) continue;
        auto& sb = static_cast<const ui::StatusBar&>(*c);
        // Checks both counts because a tick can fall between a change of the model's panels and
        // the rebuild of the labels: with 4 panels and 3 labels it stops after the third.
        for (int i = 1; i <= sb.PanelCount() && i <= static_cast<int>(b->panels.size()); ++i) {
            QLabel* label = b->panels[i - 1];
            switch (sb.Panels(i).Style) {
                case ui::sbrCaps:
                    // A blank panel means either that the lock is off or that its state can't be
                    // read.
                    label->setText(locks.known && locks.caps ? QStringLiteral("CAPS") : QString());
                    break;
                case ui::sbrNum:
                    label->setText(locks.known && locks.num ? QStringLiteral("NUM") : QString());
                    break;
                case ui::sbrIns:
                    label->setText(QStringLiteral("INS"));
                    break;
                case ui::sbrTime:
                    label->setText(QTime::currentTime().toString(QStringLiteral("hh:mm")));
                    break;
                case ui::sbrDate:
                    label->setText(QDate::currentDate().toString(QStringLiteral("dd-MM-yyyy")));
                    break;
                default:
                    break;
            }
        }
    }
}

void FormView::syncToolbar(Bound& b) {
    auto& tb = static_cast<ui::Toolbar&>(*b.control);
    auto* bar = static_cast<QToolBar*>(b.widget);
    // The buttons are made anew on every sync, so no change has to be matched to an existing
    // action.
    bar->clear();
    for (int i = 1; i <= tb.ButtonCount(); ++i) {
        const auto& button = tb.Buttons(i);
        // Separators use up a number too: with New, a separator and Save, the last is button 3,
        // and 3 is what its click passes to the model.
        if (button.Separator) {
            bar->addSeparator()->setVisible(button.Visible);
            continue;
        }
        QAction* a =
            bar->addAction(ToolIcon(button.Image), Q(button.Caption.empty() ? button.Key : button.Caption));
        a->setToolTip(Q(button.ToolTipText));
        a->setEnabled(button.Enabled);
        a->setVisible(button.Visible);
        // Captured as a pointer, so that the click acts on the control itself and not on a copy of
        // it.
        ui::Toolbar* model = &tb;
        QObject::connect(a, &QAction::triggered,
                         [this, model, i] { act([model, i] { return ui::input::ClickButton(*model, i); }); });
    }
    // Has to follow the loop on each sync, since the buttons it applies to are new every time.
    NoFocusAnywhere(bar);
}

void FormView::syncMenu(ui::MenuItem& item) {
    QAction* a = ActionOf(item);
    if (!a) return;
    if (!item.IsSeparator()) {
        QString text = Q(ui::ToolkitCaption(item.Caption()));
        // Qt shows the text after a tab in the menu's shortcut column without binding the key, so
        // "Save\tCtrl+S" is display only. An item that opens a submenu shows no shortcut.
        if (!item.Shortcut().empty() && item.Items().empty()) text += QLatin1Char('\t') + Q(item.Shortcut());
        a->setText(text);
        // An item is checkable only while it is checked, so a click can't tick an unchecked one by
        // itself; the tick has to come from the model.
        a->setCheckable(item.Checked());
        a->setChecked(item.Checked());
        a->setEnabled(item.Enabled());
    }
    a->setVisible(item.Visible());
}
void FormView::buildMenus(QWidget* host) {
    // The host is either a main window, whose menuBar() makes the bar if there is none, or a menu
    // bar itself. Any other host gets no menus.
    QMenuBar* bar = As<QMainWindow>(host) ? static_cast<QMainWindow*>(host)->menuBar() : As<QMenuBar>(host);
    if (!bar) return;
    for (ui::MenuItem* top : form_.Menus()) {
        top->SetObserver(this);
        // A top item with nothing below it acts as a button on the bar. One that lists windows
        // stays a menu even when empty, since its entries are made only as it opens.
        if (top->Items().empty() && !top->WindowList()) {
            QAction* a = bar->addAction(Q(ui::ToolkitCaption(top->Caption())));
            actions_[top] = a;
            QObject::connect(a, &QAction::triggered,
                             [this, top] { act([top] { return ui::input::ChooseMenu(*top); }); });
            continue;
        }
        QMenu* menu = bar->addMenu(Q(ui::ToolkitCaption(top->Caption())));
        actions_[top] = menu->menuAction();
        for (ui::MenuItem* item : top->Items()) addMenu(menu, *item);
        if (top->WindowList())
            QObject::connect(menu, &QMenu::aboutToShow, [this, menu, top] { fillWindowList(menu, *top); });
    }
}

// Calls itself for submenus, and enters each item's action in actions_ so that changes to the item
// can be applied to it.
void FormView::addMenu(QMenu* into, ui::MenuItem& item) {
    item.SetObserver(this);
    if (item.IsSeparator()) {
        actions_[&item] = into->addSeparator();
        return;
    }
    if (!item.Items().empty() || item.WindowList()) {
        QMenu* sub = into->addMenu(Q(ui::ToolkitCaption(item.Caption())));
        actions_[&item] = sub->menuAction();
        for (ui::MenuItem* child : item.Items()) addMenu(sub, *child);
        if (item.WindowList())
            QObject::connect(sub, &QMenu::aboutToShow, [this, sub, &item] { fillWindowList(sub, item); });
        return;
    }
    // The text stays empty here; syncMenu sets it along with the shortcut, the check and the
    // enabled state.
    QAction* a = into->addAction(QString());
    actions_[&item] = a;
    QObject::connect(a, &QAction::triggered,
                     [this, &item] { act([&item] { return ui::input::ChooseMenu(item); }); });
}

void FormView::fillWindowList(QMenu* menu, ui::MenuItem&) {
    // actions() returns a copy, so entries can be removed during the loop. Only those marked at an
    // earlier opening go; the menu's own items stay.
    for (QAction* a : menu->actions())
        if (a->property("kvWindowEntry").toBool()) {
            menu->removeAction(a);
            a->deleteLater();
        }
    const auto windows = ui::WindowList();
    int n = 0;
    // Read after the old entries are gone, so it counts only the menu's own items and decides
    // whether a separator is needed.
    bool ownItems = !menu->actions().isEmpty();
    const QMdiSubWindow* activeSub = ownArea_ ? ownArea_->activeSubWindow() : nullptr;
    const bool previewActive =
        activeSub && activeSub->widget() && activeSub->widget()->property("kvPreview").toBool();
    QStringList names;
    for (ui::Form* f : windows) {
        if (n == 0 && ownItems) menu->addSeparator()->setProperty("kvWindowEntry", true);
        ++n;
        names << PlainCaption(f->Caption());
        // The first nine entries get their digit as access key. An ampersand in the caption is
        // doubled to show as itself: "R&D" in first place becomes "&1 R&&D".
        QString text = (n < 10 ? QStringLiteral("&%1 ").arg(n) : QStringLiteral("%1 ").arg(n)) +
                       PlainCaption(f->Caption()).replace('&', "&&");
        QAction* a = menu->addAction(text);
        a->setProperty("kvWindowEntry", true);
        a->setCheckable(true);
        // A preview has no form, so the active form may still be the one behind it; the extra test
        // keeps the tick on the preview alone.
        a->setChecked(f == ui::ActiveForm() && !previewActive);
        QObject::connect(a, &QAction::triggered, [this, f] {
            // The form may have been unloaded since the menu was filled, so its pointer is only
            // compared with the current windows until it is found there.
            const auto now = ui::WindowList();
            if (std::find(now.begin(), now.end(), f) == now.end()) return;
            act([f] { return ui::input::ActivateWindow(*f); });
        });
    }
    // Report previews are child windows too, though no form stands behind them.
    if (!ownArea_) return;
    for (QMdiSubWindow* sub : ownArea_->subWindowList()) {
        if (!sub->widget() || !sub->widget()->property("kvPreview").toBool() || !sub->isVisible()) continue;
        // Numbering goes on from the forms: after 3 forms the first preview is 4. The separator is
        // added here only if no form came before.
        if (n == 0 && ownItems) menu->addSeparator()->setProperty("kvWindowEntry", true);
        ++n;
        // A report's preview beside its option window of the same title says which it is.
        QString title = sub->windowTitle();
        if (names.contains(title)) title += QStringLiteral(" - Preview");
        QString text = (n < 10 ? QStringLiteral("&%1 ").arg(n) : QStringLiteral("%1 ").arg(n)) +
                       title.replace('&', "&&");
        QAction* a = menu->addAction(text);
        a->setProperty("kvWindowEntry", true);
        a->setCheckable(true);
        a->setChecked(sub == activeSub);
        // Becomes null when the child window is deleted, as the menu entry can outlast it.
        QPointer<QMdiSubWindow> guard(sub);
        QObject::connect(a, &QAction::triggered, [this, guard] {
            if (!guard || !ownArea_) return;
            if (guard->isMinimized()) guard->showNormal();
            ownArea_->setActiveSubWindow(guard);
        });
    }
}

}  // namespace desktop
