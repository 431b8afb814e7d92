/*
 * Prepares company files with accounts and gives the hundi tests short ways to fill them. Bill
 * writes a sales bill with its lines and returns its key; those keys go to Stored, which builds a
 * hundi over them, saves it through SaveHundi and returns the hundi's key. Bills therefore have to
 * be written before the hundi that holds them. Bill and Stored write to the year file, which Rows
 * counts.
 */
#pragma once
// A company with a party, a second party and a financer, and sales bills
// written as the sales bill save writes them.
#include <gtest/gtest.h>

#include <string>

#include "document/core/DocContext.h"
#include "platform/db/Keys.h"
#include "platform/db/Transaction.h"
#include "rules/rows/DocumentRows.h"
#include "shell/WorkingContext.h"
#include "tests/support/InArea.h"
#include "vouchers/Hundi.h"
#include "vouchers/VouchersForms.h"

// A line of a test bill, and its footer.
struct BillLine {
    // The quantity defaults to 1, so a line given just a rate is worth that rate. The other
    // figures are amounts of money, not percentages.
    double qty = 1, rate = 0, disc = 0, add1 = 0, excise = 0, tax = 0;
};
struct Footer {
    double disc = 0, vat = 0, roundUp = 0;
};

class HundiCompany : public testing_support::InArea<RegisterVouchersForms> {
protected:
    // Drops message boxes left over from the setup, so a test sees its own.
    HundiCompany() { co.dialogs.clearBoxes(); }

    static kv::Date Day(int month, int day) { return kv::Date::FromYmd(2024, month, day); }

    // A sales bill (kind 165) of the year with its lines; its key.
    long Bill(const std::string& pref, long no, long actId, const std::vector<BillLine>& lines,
              const Footer& foot = {}, const std::string& ext1 = "", const std::string& po = "",
              int docId = vouchers::kSalesBill) {
        auto& cn = Ctx().cnTrn;
        // The header and its lines are committed together, as one bill.
        db::Transaction t(cn);
        rows::SP sp;
        sp.SPId = rows::NewKey<rows::SP>(cn);
        sp.DocPref = pref;
        sp.DocNo = no;
        sp.NewID = Ctx().intNewId;
        sp.OldId = Ctx().intOldId;
        sp.DocId = docId;
        // Spreads the bills over days 1 to 28, which are valid in any month: number 11 falls on 12
        // May, number 28 on 1 May.
        sp.DocDate = Day(5, static_cast<int>(no % 28) + 1);
        sp.Act1Id = actId;
        sp.PONo = po;
        sp.DiscVal = foot.disc;
        sp.STaxVal = foot.vat;
        sp.RoundUp = foot.roundUp;
        sp.Ext1 = ext1;
        rows::Insert(cn, sp);
        int sr = 0;
        for (const BillLine& l : lines) {
            rows::SPDet d;
            d.SPDetId = rows::NewKey<rows::SPDet>(cn);
            d.SPId = sp.SPId;
            d.SrNo = ++sr;
            d.Qty = l.qty;
            d.Rate = l.rate;
            d.Disc1Val = l.disc;
            d.Add1Val = l.add1;
            d.EDVal = l.excise;
            d.STax1Val = l.tax;
            rows::Insert(cn, d);
        }
        t.Commit();
        return sp.SPId;
    }
    // A bill of one line of that amount.
    long Bill(const std::string& pref, long no, double amount, long actId, const std::string& ext1 = "") {
        // The amount stands before the account here, while the longer form takes the account right
        // after the number. An amount of 100 becomes one line of quantity 1 at rate 100.
        return Bill(pref, no, actId, {{.rate = amount}}, {}, ext1, "PO-" + std::to_string(no));
    }

    // A stored hundi of the party over those bills, saved as the window saves it.
    long Stored(const std::string& pref, long no, const std::vector<long>& bills, long actId = 0) {
        vouchers::Hundi h;
        h.head.docPref = pref;
        h.head.docNo = no;
        h.head.docDate = Day(6, 1);
        // An account of 0, the default, means the main party.
        h.head.partyId = actId ? actId : party;
        h.ActId2 = financer;
        int sr = 0;
        for (long spId : bills) {
            // Reads prefix and number in one value and splits it at the first bar, "A|12" into "A"
            // and 12, so a test prefix must not contain a bar.
            const auto row =
                co.value(TestCompany::kTrn, "SELECT DocPref || '|' || DocNo FROM SP WHERE SPId = ?", {spId})
                    .ToString();
            const auto bar = row.find('|');
            // Date and amount are fixed, not read from the bill. A test that checks them has to
            // build its own lines.
            h.lines.push_back({.SrNo = ++sr,
                               .SPid = spId,
                               .DocPref = row.substr(0, bar),
                               .DocNo = std::stol(row.substr(bar + 1)),
                               .DocDate = Day(5, 1),
                               .DocAmt = 100});
        }
        // The save does not insist on bills, so an empty list gives a hundi without lines, which
        // several tests use.
        vouchers::SaveHundi(document::CurrentDocFiles(), {.newId = Ctx().intNewId, .oldId = Ctx().intOldId},
                            h);
        return h.head.key;
    }

    long Rows(const std::string& table) {
        return static_cast<long>(co.count(TestCompany::kTrn, "SELECT COUNT(*) FROM " + table));
    }

    // These accounts are created after the base has opened the company and before the constructor
    // body runs.
    long party = co.addAccount("Ganesh Traders");
    long otherParty = co.addAccount("Laxmi Stores");
    long financer = co.addAccount("Vijaya Finance", 3);
};
