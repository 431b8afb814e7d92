#pragma once
// The product entry of the dispatch grids: a product put on a line by its
// name fills the line once, into the columns each window lists; and the
// dispatch windows' shared failure and delete steps.
#include <exception>
#include <functional>

#include "document/core/DocScope.h"

namespace ui {
class FlexGrid;
class Form;
class TextBox;
}  // namespace ui
namespace masters {
struct ProductRef;
}

// The columns a product fills besides its name; -1 where the window has none.
struct ProductEntryCols {
    int code = 1, prdId = -1, unitId = -1, unitName = -1, qty = -1, rate = -1, amount = -1;
    int stock = -1;  // the closing stock at the document date
    // The second unit: its key, factor, name, the quantity's decimals and the quantity in it.
    int unit2Id = -1, unitConv = -1, unit2Name = -1, decimals = -1, qty2 = -1;
};

// The line of the row takes the product: its code and unit, a quantity
// of one at the rate and its amount, and the stock or the second unit where
// the window shows them. Pack, remark and the other columns stay.
void FillProductLine(ui::FlexGrid& fg, int row, const ProductEntryCols& cols, const document::DocFiles& files,
                     const document::DocScope& scope, const kv::Date& date, const masters::ProductRef& p,
                     double rate);

// The failure of a dispatch's save or delete, after its rollback: the lock
// clash, or the error told twice, the second time with the advice to save again.
void ShowDispatchFailure(const std::exception& e, long key);

// A shown dispatch's Delete: the password, its stored number back in the
// boxes, the link guard under the definitions of `guardKind`, the question,
// then `remove`, reporting its failure (by `failed`, else ShowDispatchFailure).
// True when the dispatch went.
bool RunDispatchDelete(ui::Form& form, const document::DocFiles& files, const document::DocScope& scope,
                       int guardKind, long trnId, ui::TextBox& prefix, ui::TextBox& number,
                       const std::function<void()>& remove,
                       const std::function<void(const std::exception&, long)>& failed = {});
