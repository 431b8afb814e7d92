#pragma once
// A company with link definitions, a party, products and base documents whose
// offers and drawings are written through the link rules as document saves
// write them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "links/LinkRows.h"
#include "links/LinksForms.h"
#include "platform/db/Files.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"
#include "shell/Company.h"
#include "shell/WorkingContext.h"
#include "tests/support/InArea.h"

class LinkCompany : public testing_support::InArea<RegisterLinksForms> {
protected:
    LinkCompany() { co.dialogs.clearBoxes(); }

    static kv::Date Day(int year, int month, int day) { return kv::Date::FromYmd(year, month, day); }

    long AddDef(const std::string& name, const char* type1, int id1, const char* type2, int id2,
                int baseEdit = 0, const char* ext1 = "1") {
        const long key = ++lastDef_;
        co.exec(
            TestCompany::kMst,
            "INSERT INTO AgQDef (AgQDefId, NewId, LinkName, DocType1, DocId1, DocType2, DocId2, LinkBase, "
            "BaseEdit, NextValid, AgQDefExt1) VALUES (?, 1, ?, ?, ?, ?, ?, 1, ?, 0, ?)",
            {key, name, type1, id1, type2, id2, baseEdit, ext1});
        return key;
    }

    // A product whose quantities are kept to four decimals.
    long AddProduct(const std::string& name, const std::string& code) {
        const long id = co.addProduct(name);
        co.exec(TestCompany::kMst, "UPDATE PrdMst SET PrdCode = ?, PrdExt1 = '0140' WHERE PrdId = ?",
                {code, id});
        return id;
    }

    struct Line {
        long prdId;
        double qty, rate = 0;
        long lnkNew1Id = 0;  // the offer a drawn line takes from
    };

    // A base document's save: its offer under every definition of its kind.
    void Offer(const char* docType, int docId, long trnId, long docNo, kv::Date date,
               const std::vector<Line>& lines, long actId = 0) {
        links::LinkDoc doc{.docType = docType,
                           .trnId = trnId,
                           .docId = docId,
                           .docPref = "SO/",
                           .docNo = docNo,
                           .docDate = date,
                           .actId = actId ? actId : party};
        int sr = 0;
        for (const Line& l : lines)
            doc.lines.push_back({.srNo = ++sr, .prdId = l.prdId, .qty = l.qty, .rate = l.rate});
        db::Transaction t(Ctx().cnTrn);
        links::WriteOffer(Ctx().cnTrn, Ctx().cnMst, 1, Ctx().intOldId, doc, date);
        t.Commit();
    }

    // A sales order (class "2", kind 1) with its lines in SPOrdDet, and its offer.
    void SalesOrder(long key, long docNo, kv::Date date, const std::vector<Line>& lines, bool offer = true) {
        Ctx().cnTrn.Execute(
            "INSERT INTO SPOrd (SPOrdId, DocPref, DocNo, NewID, OldId, DocId, DocDate, ActId) VALUES (?, "
            "'SO/', "
            "?, 1, ?, 1, ?, ?)",
            {key, docNo, Ctx().intOldId, date, party});
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const int sr = static_cast<int>(i) + 1;
            Ctx().cnTrn.Execute(
                "INSERT INTO SPOrdDet (SPOrdDetId, SPOrdId, SrNo, PrdId, Qty, Rate, Add1Rate) VALUES (?, ?, "
                "?, ?, "
                "?, ?, ?)",
                {key * 100 + sr, key, sr, lines[i].prdId, lines[i].qty, lines[i].rate, 1.5 * sr});
        }
        if (offer) Offer("2", 1, key, docNo, date, lines);
    }

    // A dispatch (class "1", kind 128) that draws the lines under definition agQDefId.
    void Dispatch(long agQDefId, long key, kv::Date date, const std::vector<Line>& lines) {
        links::LinkDoc doc{
            .docType = "1", .trnId = key, .docId = 128, .docNo = key, .docDate = date, .actId = party};
        int sr = 0;
        for (const Line& l : lines)
            doc.lines.push_back(
                {.srNo = ++sr, .prdId = l.prdId, .qty = l.qty, .rate = l.rate, .lnkNew1Id = l.lnkNew1Id});
        db::Transaction t(Ctx().cnTrn);
        links::WriteDrawing(Ctx().cnTrn, 1, Ctx().intOldId, agQDefId, doc);
        t.Commit();
    }

    long OfferKey(long agQDefId, const char* docType, long trnId) {
        return static_cast<long>(
            Trn("SELECT LnkNew1Id FROM LnkNew1 WHERE AgQDefId = ? AND DocType = ? AND TrnId = ?",
                {agQDefId, docType, trnId})
                .ToLong());
    }

    // The first field of the first row in the open year's file.
    static db::Value Trn(const std::string& sql, const db::Params& params = {}) {
        db::Recordset rs;
        rs.Open(Ctx().cnTrn, sql, params);
        return rs.Eof() ? db::Value() : rs[0].value();
    }

    // A second year, 2025-26, in its own file: the company's next year as the
    // year generation leaves it, before anything is carried.
    void AddSecondYear() {
        db::CopyDatabase(co.path("ZQDATF.MDB"), co.path("T12.sdb"));
        co.exec(TestCompany::kSys,
                "INSERT INTO OldMst (OldId, NewId, OldFrDt, OldToDt, DbName, OldRes1) VALUES (2, 1, "
                "'2025-04-01', "
                "'2026-03-31', 'T12.sdb', '')");
    }
    void OpenYear(int oldId) { ASSERT_TRUE(OpenCompanyYear(1, oldId, Ctx().cnSys2)); }

    long party = co.addAccount("Bharat Steels");
    long lastDef_ = 0;
};
