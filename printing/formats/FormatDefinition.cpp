/*
 * Reads and saves which report layout and which text layout a company prints each document with. A
 * document is first found by its listed name in the definitions database; the PrintedDocument that
 * results carries the document id and format class that the later queries filter on. Layouts come
 * from that same catalogue, while the company's choice lives in its settings file, so saving
 * touches two databases, one after the other. Reading and writing share one row query, so both
 * settle on the same row.
 */
#include "printing/formats/FormatDefinition.h"

#include "platform/base/Text.h"
#include "platform/db/Connection.h"
#include "platform/db/Keys.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"

namespace printing {

namespace {

// PrnFrmt keeps the mode in its OldId column and the company in NewId.
constexpr int kReportMode = 1;
constexpr int kTextMode = 2;

// Fields are read by name, so the recordset must come from a query that selects these four
// columns; the callers use select *.
LayoutEntry EntryAt(db::Recordset& rs) {
    return {rs["FrmtListId"].ToLong(), rs["FrmtName"].ToString(), rs["FrmtUsrName"].ToString(),
            rs["FrmtDesc"].ToString()};
}

// The company's rows of a mode for the document.
std::string FormatRowsOf(const char* columns, const PrintedDocument& doc) {
    // The parameters must come as company, mode, document id. The ordering by key makes the first
    // row the oldest key, so if a document has several rows, reading and updating both take the
    // same one.
    return std::string("Select ") + columns +
           " from PrnFrmt where NewId = ? And OldId = ? And DocId = ? And " +
           FormatClassCondition(doc.formatClass) + " order by PrnFrmtId";
}

// The key of the company's first row of a mode for the document; 0 without one.
long FormatRowKey(const db::Connection& cnSet, int companyId, int mode, const PrintedDocument& doc) {
    return db::QueryKey(cnSet, FormatRowsOf("PrnFrmtId", doc), {companyId, mode, doc.docId});
}

// Sets the company's row of a mode to the layout, adding it when missing.
void WriteFormatRow(db::Connection& cnSet, int companyId, int mode, const PrintedDocument& doc,
                    const std::string& frmtName, long frmtListId, const std::string& heading) {
    // Runs inside the caller's transaction, so the lookup, the new key and the write stand or fall
    // together.
    long key = FormatRowKey(cnSet, companyId, mode, doc);
    if (key == 0) {
        key = db::NextKey(cnSet, "PrnFrmt", "PrnFrmtId");
        // The new row gets only the columns that identify it; the update below fills in the rest,
        // for new and existing rows alike.
        cnSet.Execute(
            "Insert into PrnFrmt (PrnFrmtId, NewID, OldId, DocId, ERPDocType) values (?, ?, ?, ?, ?)",
            {key, companyId, mode, doc.docId, FormatClassCode(doc.formatClass)});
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
    // The name is trimmed and put in upper case on both sides, so " sales bill" finds "Sales
    // Bill". With duplicate names the lowest FormListId wins.
    rs.Open(cnDatSet,
            "Select DocId, FormListId, trim(ERPDocType) from FormList where upper(trim(FormUsrName)) = ? "
            "order by FormListId",
            {kv::ToUpper(kv::Trim(name))});
    if (rs.Eof()) return std::nullopt;
    // Only the exact order code makes an order; an empty or unknown code counts as a bill.
    const FormatClass c =
        rs[2].ToString() == FormatClassCode(FormatClass::Order) ? FormatClass::Order : FormatClass::Bill;
    return PrintedDocument{rs[0].ToInt(), rs[1].ToLong(), c};
}

std::vector<LayoutEntry> LayoutsOf(const db::Connection& cnDatSet, const PrintedDocument& doc,
                                   bool reportLayouts) {
    std::vector<LayoutEntry> layouts;
    db::Recordset rs;
    // WinText marks a layout as report (W) or text (T), in either case. The format class is needed
    // too, because an order and a bill may carry the same DocId.
    rs.Open(cnDatSet,
            std::string("select * from FrmtList where DocId = ? and upper(WinText) = ? and ") +
                FormatClassCondition(doc.formatClass) + " order by FrmtListId",
            {doc.docId, reportLayouts ? "W" : "T"});
    for (; !rs.Eof(); rs.MoveNext()) layouts.push_back(EntryAt(rs));
    return layouts;
}

std::optional<LayoutEntry> FindLayout(const db::Connection& cnDatSet, long frmtListId) {
    db::Recordset rs;
    rs.Open(cnDatSet, "select * from FrmtList where FrmtListId = ?", {frmtListId});
    if (rs.Eof()) return std::nullopt;
    return EntryAt(rs);
}

std::optional<FormatRow> ReadFormatRow(const db::Connection& cnSet, int companyId, int mode,
                                       const PrintedDocument& doc) {
    db::Recordset rs;
    // The column order here fixes the indexes 0 to 2 read below.
    rs.Open(cnSet, FormatRowsOf("FrmtListId, FrmtName, RptHdng", doc), {companyId, mode, doc.docId});
    if (rs.Eof()) return std::nullopt;
    return FormatRow{rs[0].ToLong(), rs[1].ToString(), rs[2].ToString()};
}

std::string HeadingOf(const db::Connection& cnSet, int companyId, const PrintedDocument& doc,
                      long frmtListId) {
    // The layout is part of the condition, so a heading saved with one layout is not returned for
    // another.
    return db::QueryText(
        cnSet,
        std::string("Select RptHdng from PrnFrmt where NewId = ? And OldId = ? And DocId = ? And "
                    "FrmtListId = ? And ") +
            FormatClassCondition(doc.formatClass) + " order by PrnFrmtId",
        {companyId, kReportMode, doc.docId, frmtListId});
}

void SaveFormatDefinition(db::Connection& cnDatSet, db::Connection& cnSet, int companyId,
                          const FormatDefinition& d) {
    // The window offers the layouts' own names only, so the catalogue keeps its name.
    {
        // The block ends this transaction before the one on the settings file starts. If the
        // second fails, the new shown name therefore stays in the catalogue.
        db::Transaction t(cnDatSet);
        if (d.reportListId != 0)
            cnDatSet.Execute("Update FrmtList set FrmtUsrName = ? where FrmtListId = ?",
                             {d.reportShown, d.reportListId});
        t.Commit();
    }
    // The names are looked up by key in the catalogue, not taken from the window, so the company's
    // row stores the catalogue's own FrmtName.
    const auto report = d.reportListId != 0 ? FindLayout(cnDatSet, d.reportListId) : std::nullopt;
    const auto text = d.textListId != 0 ? FindLayout(cnDatSet, d.textListId) : std::nullopt;

    db::Transaction t(cnSet);
    // An empty shown name skips the write and leaves an existing report row as it was, unlike the
    // text row below, which is deleted. A name shown without a list id is saved with an empty
    // FrmtName and id 0.
    if (!d.reportShown.empty())
        WriteFormatRow(cnSet, companyId, kReportMode, d.doc, report ? report->frmtName : "", d.reportListId,
                       std::string(kv::LeftChars(d.heading, kHeadingChars)));
    // A text id that is no longer in the catalogue is treated like 0, so the company's text rows
    // for the document are deleted.
    if (text)
        WriteFormatRow(cnSet, companyId, kTextMode, d.doc, text->frmtName, text->frmtListId, "");
    else
        cnSet.Execute(std::string("Delete from PrnFrmt where NewId = ? And OldId = ? And DocId = ? And ") +
                          FormatClassCondition(d.doc.formatClass),
                      {companyId, kTextMode, d.doc.docId});
    t.Commit();
}

}  // namespace printing
