#include "printing/formats/FormatDefinition.h"

#include "platform/base/Text.h"
#include "platform/db/Connection.h"
#include "platform/db/Keys.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"

namespace printing {

namespace {

constexpr int kReportMode = 1;
constexpr int kTextMode = 2;

LayoutEntry EntryAt(db::Recordset& rs) {
    return {rs["FrmtListId"].ToLong(), rs["FrmtName"].ToString(), rs["FrmtUsrName"].ToString(),
            rs["FrmtDesc"].ToString()};
}

// The key of the company's first row of a mode for the kind; 0 without one.
long FormatRowKey(const db::Connection& cnSet, int companyId, int mode, int docId) {
    return db::QueryKey(cnSet,
                        "Select PrnFrmtId from PrnFrmt where NewId = ? And OldId = ? And DocId = ? "
                        "order by PrnFrmtId",
                        {companyId, mode, docId});
}

// Sets the company's row of a mode to the layout, adding it when missing.
void WriteFormatRow(db::Connection& cnSet, int companyId, int mode, const PrintedDocument& doc,
                    const std::string& frmtName, long frmtListId, const std::string& heading) {
    long key = FormatRowKey(cnSet, companyId, mode, doc.docId);
    if (key == 0) {
        key = db::NextKey(cnSet, "PrnFrmt", "PrnFrmtId");
        cnSet.Execute("Insert into PrnFrmt (PrnFrmtId, NewID, OldId, DocId) values (?, ?, ?, ?)",
                      {key, companyId, mode, doc.docId});
    }
    cnSet.Execute(
        "Update PrnFrmt set DocId = ?, FrmtName = ?, FrmtListId = ?, FormListId = ?, RptHdng = ? "
        "where PrnFrmtId = ?",
        {doc.docId, frmtName, frmtListId, doc.formListId, heading, key});
}

}  // namespace

std::vector<std::string> PrintedDocumentNames(const db::Connection& cnDatSet) {
    std::vector<std::string> names;
    db::Recordset rs;
    rs.Open(cnDatSet, "select FormUsrName from FormList order by FormUsrName");
    for (; !rs.Eof(); rs.MoveNext()) names.push_back(rs[0].ToString());
    return names;
}

std::optional<PrintedDocument> FindPrintedDocument(const db::Connection& cnDatSet, std::string_view name) {
    db::Recordset rs;
    rs.Open(cnDatSet,
            "Select DocId, FormListId from FormList where upper(trim(FormUsrName)) = ? order by FormListId",
            {kv::ToUpper(kv::Trim(name))});
    if (rs.Eof()) return std::nullopt;
    return PrintedDocument{rs[0].ToInt(), rs[1].ToLong()};
}

std::vector<LayoutEntry> LayoutsOf(const db::Connection& cnDatSet, int docId, bool reportLayouts) {
    std::vector<LayoutEntry> layouts;
    db::Recordset rs;
    rs.Open(cnDatSet, "select * from FrmtList where DocId = ? and upper(WinText) = ? order by FrmtListId",
            {docId, reportLayouts ? "W" : "T"});
    for (; !rs.Eof(); rs.MoveNext()) layouts.push_back(EntryAt(rs));
    return layouts;
}

std::optional<LayoutEntry> FindLayout(const db::Connection& cnDatSet, long frmtListId) {
    db::Recordset rs;
    rs.Open(cnDatSet, "select * from FrmtList where FrmtListId = ?", {frmtListId});
    if (rs.Eof()) return std::nullopt;
    return EntryAt(rs);
}

std::optional<FormatRow> ReadFormatRow(const db::Connection& cnSet, int companyId, int mode, int docId) {
    db::Recordset rs;
    rs.Open(cnSet,
            "Select FrmtListId, FrmtName, RptHdng from PrnFrmt where NewId = ? And OldId = ? And DocId = ? "
            "order by PrnFrmtId",
            {companyId, mode, docId});
    if (rs.Eof()) return std::nullopt;
    return FormatRow{rs[0].ToLong(), rs[1].ToString(), rs[2].ToString()};
}

std::string HeadingOf(const db::Connection& cnSet, int companyId, int docId, long frmtListId) {
    return db::QueryText(cnSet,
                         "Select RptHdng from PrnFrmt where NewId = ? And OldId = ? And DocId = ? And "
                         "FrmtListId = ? order by PrnFrmtId",
                         {companyId, kReportMode, docId, frmtListId});
}

void SaveFormatDefinition(db::Connection& cnDatSet, db::Connection& cnSet, int companyId,
                          const FormatDefinition& d) {
    // The window offers the layouts' own names only, so the catalogue keeps its name.
    {
        db::Transaction t(cnDatSet);
        if (d.reportListId != 0)
            cnDatSet.Execute("Update FrmtList set FrmtUsrName = ? where FrmtListId = ?",
                             {d.reportShown, d.reportListId});
        t.Commit();
    }
    const auto report = d.reportListId != 0 ? FindLayout(cnDatSet, d.reportListId) : std::nullopt;
    const auto text = d.textListId != 0 ? FindLayout(cnDatSet, d.textListId) : std::nullopt;

    db::Transaction t(cnSet);
    if (!d.reportShown.empty())
        WriteFormatRow(cnSet, companyId, kReportMode, d.doc, report ? report->frmtName : "", d.reportListId,
                       std::string(kv::LeftChars(d.heading, kHeadingChars)));
    if (text)
        WriteFormatRow(cnSet, companyId, kTextMode, d.doc, text->frmtName, text->frmtListId, "");
    else
        cnSet.Execute("Delete from PrnFrmt where NewId = ? And OldId = ? And DocId = ?",
                      {companyId, kTextMode, d.doc.docId});
    t.Commit();
}

}  // namespace printing
