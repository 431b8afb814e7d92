#pragma once
// What the files that draw a form's controls share: the bound widget of a
// control and the small helpers every kind of control uses.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTreeWidgetItem>
#include <QWidget>

#include <vector>

#include "platform/ui/Ui.h"

namespace desktop {

// A control and the widget that draws it.
struct ControlBinding {
    ui::Control* control = nullptr;
    QWidget* widget = nullptr;
    ui::Control* buddy = nullptr;  // a field label's field
    bool dirty = false;
    std::vector<QLabel*> panels;
};

namespace view {

using ui::ControlKind;

inline const char* const kControl = "kvControl";
inline const char* const kView = "kvView";
inline constexpr int kItemRole = Qt::UserRole + 1;

template <class T>
T* As(QWidget* w) {
    return dynamic_cast<T*>(w);
}

// The runtime's item (list item or tree node) a list's row stands for.
inline void* ItemKey(QTreeWidgetItem* item) {
    return item ? item->data(0, kItemRole).value<void*>() : nullptr;
}

inline bool IsEdit(const ui::Control* c) {
    if (!c) return false;
    if (c->Kind() == ui::ControlKind::TextBox) return true;
    return c->Kind() == ui::ControlKind::ComboBox &&
           static_cast<const ui::ComboBox*>(c)->Style() != ui::vbComboDropdownList;
}

inline Qt::Alignment TextAlignment(int align) {
    if (align == ui::vbRightJustify) return Qt::AlignRight | Qt::AlignVCenter;
    if (align == ui::vbCenter) return Qt::AlignHCenter | Qt::AlignVCenter;
    return Qt::AlignLeft | Qt::AlignVCenter;
}

inline void NoFocusAnywhere(QWidget* w) {
    w->setFocusPolicy(Qt::NoFocus);
    for (QWidget* child : w->findChildren<QWidget*>()) child->setFocusPolicy(Qt::NoFocus);
}

inline QLineEdit* LineEditOf(QWidget* w) {
    if (auto* le = As<QLineEdit>(w)) return le;
    if (auto* combo = As<QComboBox>(w)) return combo->lineEdit();
    return nullptr;
}

}  // namespace view
}  // namespace desktop
