/*
 * Loads and stores a company's envelope settings, checks typed margins and prints a party's
 * address. Printing reads the settings and then the address, sets the font, turns the margins from
 * inches into twips, and places "To," with the address lines indented behind it. These steps run
 * under Try, so an error shows a box and the next step still runs; a missing party or too small a
 * margin ends the print before any text is placed.
 */
#include "printing/labels/Envelopes.h"

#include <cmath>
#include <memory>

#include "platform/base/Text.h"
#include "platform/db/Keys.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"
#include "platform/print/PrintSystem.h"
#include "platform/ui/Constants.h"
#include "platform/ui/Dialogs.h"
#include "shell/UnitBoxes.h"
#include "shell/mdlTextPrint.h"

namespace labels {

std::optional<EnvelopeSettings> LoadEnvelopeSettings(const db::Connection& cnSet, int newId) {
    db::Recordset rs;
    // Ordered by key so that, should a company have several rows, the lowest is read: the same row
    // StoreEnvelopeSettings updates.
    rs.Open(cnSet, "SELECT * FROM EnvlopSet WHERE NewId = ? ORDER BY EnlopSetId", {newId});
    if (rs.Eof()) return std::nullopt;
    EnvelopeSettings s;
    s.fontName = rs["FontName"].ToString();
    s.fontSize = rs["FontSize"].ToString();
    s.fontColour = rs["FontColour"].ToString();
    s.fontBold = rs["FontBold"].ToString();
    s.fontItalic = rs["FontItalic"].ToString();
    s.topMargin = rs["TopMargin"].ToDouble();
    s.leftMargin = rs["LeftMargin"].ToDouble();
    s.pageOrion = rs["PageOrion"].ToString();
    return s;
}

void StoreEnvelopeSettings(db::Connection& cnSet, int newId, const EnvelopeSettings& s) {
    db::Transaction t(cnSet);
    // The order serves both statements: the insert puts the new key in front, and the update
    // appends the found key after newId for its WHERE clause.
    db::Params values = {s.fontName,  s.fontSize,   s.fontColour, s.fontBold, s.fontItalic,
                         s.topMargin, s.leftMargin, s.pageOrion,  newId};
    // MIN over no rows gives a single null, which is how a company without a row is recognised.
    const db::Value key =
        db::QueryValue(cnSet, "SELECT MIN(EnlopSetId) FROM EnvlopSet WHERE NewId = ?", {newId});
    if (key.IsMissing()) {
        values.insert(values.begin(), db::Value(db::NextKey(cnSet, "EnvlopSet", "EnlopSetId")));
        cnSet.Execute(
            "INSERT INTO EnvlopSet (EnlopSetId, FontName, FontSize, FontColour, FontBold, FontItalic, "
            "TopMargin, "
            "LeftMargin, PageOrion, NewId) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
            values);
    } else {
        values.push_back(key);
        cnSet.Execute(
            "UPDATE EnvlopSet SET FontName = ?, FontSize = ?, FontColour = ?, FontBold = ?, FontItalic = ?, "
            "TopMargin = ?, LeftMargin = ?, PageOrion = ? WHERE NewId = ? AND EnlopSetId = ?",
            values);
    }
    t.Commit();
}

double LeadingNumber(std::string_view text) { return kv::Val(text); }

// The size is tested first, so text without a leading number, such as "abc" or an empty box,
// counts as 0 and gives BelowQuarterInch. "0.5in" passes that test and gives NotANumber at the
// "i"; "0.25" gives Ok.
MarginCheck CheckMargin(std::string_view text) {
    if (LeadingNumber(text) < 0.25) return MarginCheck::BelowQuarterInch;
    for (char c : text)
        if (!(c == '.' || (c >= '0' && c <= '9'))) return MarginCheck::NotANumber;
    return MarginCheck::Ok;
}

namespace {

constexpr double kTwipsPerInch = 1440;
// A quarter of an inch: the least margin an envelope printer takes.
constexpr double kLeastMargin = 360;

struct Party {
    std::string name, add1, add2, add3, city, pin, phone, state, country;
};

std::optional<Party> ReadParty(const db::Connection& cnMst, long actId, int newId) {
    db::Recordset rs;
    // Both tables must hold the account: without an ActDet row the join finds nothing and the
    // result is nullopt.
    rs.Open(cnMst,
            "SELECT m.ActName, d.MAdd1, d.MAdd2, d.MAdd3, d.MCity, d.MPin, d.MPhoneO, d.MState, d.MCountry "
            "FROM ActMst m JOIN ActDet d ON m.ActId = d.ActId WHERE m.ActId = ? AND m.NewId = ?",
            {static_cast<long long>(actId), newId});
    if (rs.Eof()) return std::nullopt;
    auto text = [&](const char* f) { return rs[f].ToString(); };
    return Party{text("ActName"), text("MAdd1"),   text("MAdd2"),  text("MAdd3"),   text("MCity"),
                 text("MPin"),    text("MPhoneO"), text("MState"), text("MCountry")};
}

// A failing step is shown and the print goes on with the next one.
template <class Step>
void Try(Step step) {
    try {
        step();
    } catch (const std::exception& e) {
        ShowPrintInfoBox("Print Envolop ", e);
    }
}

}  // namespace

void PrintEnvelopeOn(print::Printer& prn, long actId, int newId, const db::Connection& cnMst,
                     const db::Connection& cnSet) {
    std::optional<EnvelopeSettings> s;
    std::optional<Party> party;
    Try([&] { s = LoadEnvelopeSettings(cnSet, newId); });
    Try([&] { party = ReadParty(cnMst, actId, newId); });
    if (!party) {
        ui::MsgBox("Bill is deleted by somebody.", ui::vbExclamation, "Message");
        return;
    }
    // A company without settings gets zero margins here, which the margin test below turns away.
    const EnvelopeSettings set = s.value_or(EnvelopeSettings{});
    Try([&] {
        if (!set.fontName.empty()) prn.SetFontName(set.fontName);
        prn.SetFontBold(kv::IEquals(kv::Trim(set.fontBold), "True"));
        // A size that is empty or not above zero leaves the printer's own. The font is set before
        // TextWidth is called, since the measured width depends on it.
        if (kv::Val(set.fontSize) > 0) prn.SetFontSize(kv::Val(set.fontSize));
        prn.SetFontItalic(kv::IEquals(kv::Trim(set.fontItalic), "True"));
    });
    const double x0 = std::round(set.leftMargin * kTwipsPerInch);
    const double y0 = std::round(set.topMargin * kTwipsPerInch);
    // The margins are in twips by now: 0.25 inch gives 360 and is accepted, 0.2 gives 288 and ends
    // the print.
    if (x0 < kLeastMargin || y0 < kLeastMargin) {
        ui::MsgBox("Please set Top and Left Margins greater than 0.5 Inches", ui::vbInformation,
                   "Information Message");
        return;
    }
    const double width = prn.ScaleWidth();
    double x1 = x0;
    Try([&] {
        prn.Print(PrnCell(prn, x0, width, "To,", 0, y0, ShowNotice));
        // The address lines start where "To," ends; if this step fails, x1 stays at the left
        // margin.
        x1 = x0 + prn.TextWidth("To,");
    });
    std::vector<std::string> lines = {party->name, party->add1, party->add2};
    // Only the third address line is left out when empty; the first two are added in any case.
    if (!party->add3.empty()) lines.push_back(party->add3);
    lines.push_back(party->city + ", " + party->pin);
    lines.push_back("Ph. " + party->phone);
    lines.push_back(party->state + ", " + party->country);
    for (const std::string& line : lines)
        Try([&] { prn.Print(PrnCell(prn, x1, width, line, 0, prn.CurrentY(), ShowNotice)); });
    Try([&] { prn.EndDoc(); });
}

void PrintEnvelope(long actId, int newId, db::Connection& cnMst, db::Connection& cnSet) {
    std::unique_ptr<print::Printer> prn;
    try {
        // If the printer cannot be opened, the box is shown and nothing is read from the
        // databases.
        prn = print::OpenPrinter();
    } catch (const std::exception& e) {
        ShowPrintInfoBox("Print Envolop ", e);
        return;
    }
    PrintEnvelopeOn(*prn, actId, newId, cnMst, cnSet);
}

}  // namespace labels
