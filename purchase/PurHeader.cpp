/*
 * Collects the invoice window's settings from three connections into one PurSettings. First
 * fetches each stored text, and where the text packs several options, one character is picked by
 * position and turned into a number.
 */
#include "purchase/PurHeader.h"

#include "platform/base/OptionString.h"
#include "platform/base/Text.h"
#include "platform/db/Recordset.h"

namespace purchase {

namespace {

// Takes the first column of the first row; no row and a null both give an empty string, so callers
// cannot tell them apart.
std::string First(const db::Connection& cn, std::string_view sql, const db::Params& params) {
    db::Recordset rs;
    rs.Open(cn, sql, params);
    return rs.Eof() || rs[0].IsNull() ? std::string() : rs[0].ToString();
}

}  // namespace

PurSettings ReadPurSettings(const db::Connection& cnSys, const db::Connection& cnMst,
                            const db::Connection& cnSet, int newId, int oldId, int locId) {
    PurSettings s;
    s.rateKind = static_cast<int>(
        kv::Val(opt::Char(First(cnSys, "SELECT NewRes1 FROM NewMst WHERE NewId = ?", {newId}), 21)));
    s.linkOnly = static_cast<int>(kv::Val(opt::Char(
        First(cnMst, "SELECT AgQDefExt1 FROM AgQDef WHERE NewId = ? AND DocType2 = '1' AND DocId2 = ?",
              {newId, kPurInvoice}),
        1)));
    s.docSet1 = First(cnSet, "SELECT Set1 FROM DocSet WHERE NewId = ? AND DocId = ? AND LocId = ?",
                      {newId, kPurInvoice, locId});
    s.taxPos = static_cast<int>(kv::Val(opt::Char(
        First(cnSet, "SELECT Ext1 FROM FormDef WHERE FormName = 'frmPur170EX' AND NewId = ? AND OldId = ?",
              {newId, oldId}),
        4)));
    db::Recordset rs;
    rs.Open(cnMst, "SELECT DocValid, DocNote FROM DocValid WHERE DocType = '1' AND DocId = ? AND NewId = ?",
            {kPurInvoice, newId});
    if (!rs.Eof()) {
        // Only "1" and "0" set docValid; with other text, or no row, it stays unset, a third state
        // apart from false.
        const std::string valid = opt::Char(rs[0].ToString(), 1);
        if (valid == "1") s.docValid = true;
        if (valid == "0") s.docValid = false;
        s.note = rs[1].ToString();
    }
    return s;
}

// Tests for "0" alone, so a different character shows the group.
bool GroupShown(const PurSettings& s, int position) { return opt::Char(s.docSet1, position) != "0"; }

}  // namespace purchase
