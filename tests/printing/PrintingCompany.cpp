/*
 * Puts a recording print system in place of the machine's printers and fills the company's files
 * with the rows a print reads. A job sent while a test runs lands in jobs as its queue and the
 * bytes of its file, unless refuse is set. Documents are built from the ids that Party and Product
 * give back, so those come first, and InHand then names the document in the shared working
 * context. The settings writers delete before they insert, so a test can call them again to change
 * a value.
 */
#include "tests/printing/PrintingCompany.h"

#include <fstream>
#include <iterator>

#include "shell/WorkingContext.h"

namespace printing_tests {

// Binary mode keeps CR LF and control bytes as they are in the file. A file that cannot be opened
// gives an empty string, not an error.
std::string ReadBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Only the pair CR LF ends a line; a lone CR or LF stays in the text. "a\r\n\r\n" gives "a" and
// "", as the closing CR LF adds no line of its own, and text after the last pair is kept as a
// final line.
std::vector<std::string> SplitLines(const std::string& bytes) {
    std::vector<std::string> lines;
    std::size_t from = 0;
    for (std::size_t at = bytes.find("\r\n"); at != std::string::npos; at = bytes.find("\r\n", from)) {
        lines.push_back(bytes.substr(from, at - from));
        from = at + 2;
    }
    if (from < bytes.size()) lines.push_back(bytes.substr(from));
    return lines;
}

PrintingCompany::PrintingCompany() {
    // The hooks read installed and refuse through this at the time of the call, so a test may
    // change either after construction.
    system_.installedPrinters = [this] { return installed; };
    system_.defaultPrinterName = [] { return std::string("Default"); };
    system_.sendRaw = [this](const std::filesystem::path& file, const std::string& queue) {
        // Thrown before anything is recorded, so a refused job leaves no entry in jobs.
        if (refuse) throw print::Error(print::ErrorKind::NoSuchPrinter, "no such queue");
        // The bytes are read at the moment of sending, so a later print into the same file does
        // not change an earlier job.
        jobs.emplace_back(queue, ReadBytes(file));
    };
    // The scope is declared after system_ and is therefore destroyed before it.
    scoped_.emplace(system_);
    // The context is shared, so a print folder left there by something else is cleared.
    Ctx().strLocFldr.clear();
}

long PrintingCompany::Party(const std::string& name, const std::string& add1, const std::string& add2,
                            const std::string& city) {
    const long id = co.addAccount(name);
    co.exec(kMst, "INSERT INTO ActDet (ActId, MAdd1, MAdd2, MCity) VALUES (?, ?, ?, ?)",
            {id, add1, add2, city});
    return id;
}

long PrintingCompany::Product(const std::string& name, const std::string& code) {
    const long id = co.addProduct(name);
    // An update, because addProduct has already made the row. With the default code the stored
    // code becomes empty.
    co.exec(kMst,
            "UPDATE PrdMst SET PrdCode = ?, PrdTerifCls = '7318', PrdChaptHead = 'CH-73' WHERE PrdId = ?",
            {code, id});
    return id;
}

long PrintingCompany::Document(int kind, long partyId, const std::vector<DocLine>& lines,
                               const std::string& remark) {
    // The key is also the source of the document number: the first document has key 1 and number
    // 41.
    const long key = nextDoc++;
    co.exec(kTrn,
            "INSERT INTO SP (SPId, NewId, OldId, DocId, DocPref, DocNo, DocDate, Act1Id, VehNo, RemvTime, "
            "DocRmk) "
            "VALUES (?, 1, ?, ?, 'JW', ?, '2024-06-20', ?, 'MH12 AB 1234', '10:45', ?)",
            {key, Ctx().intOldId, kind, key + 40, partyId, remark});
    long sr = 1;
    for (const DocLine& l : lines) {
        co.exec(kTrn,
                "INSERT INTO SPDet (SPDetId, SPId, SrNo, PrdId, Qty, UnitId, Rate, Qty5, Unit2Id, DRemark) "
                "VALUES "
                "(?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                {key * 10000 + sr, key, sr, l.prdId, l.qty, l.unitId, l.rate, l.qty5, l.unit2Id, l.remark});
        ++sr;
    }
    return key;
}

void PrintingCompany::Margins(int kind, int top, int bottom) {
    co.exec(kFrmt, "DELETE FROM Frmt1 WHERE DocId = ?", {kind});
    co.exec(kFrmt,
            "INSERT INTO Frmt1 (FrmtId, DocId, FrmtName, TopMargin, BotMargin) VALUES (?, ?, 'M', ?, ?)",
            {kind, kind, top, bottom});
}

void PrintingCompany::TextFormat(int kind, const std::string& frmtName) {
    co.exec(kSet, "DELETE FROM PrnFrmt WHERE OldId = 2 AND DocId = ?", {kind});
    // Text formats are stored under OldId 2 and report formats under OldId 1, with ids from 1000
    // and 2000, so one kind can have both: kind 130 gets 1130 and 2130.
    co.exec(
        kSet,
        "INSERT INTO PrnFrmt (PrnFrmtId, NewID, OldId, DocId, FrmtName, RptHdng) VALUES (?, 1, 2, ?, ?, '')",
        {1000 + kind, kind, frmtName});
}

void PrintingCompany::ReportFormat(int kind, const std::string& layout, const std::string& heading) {
    co.exec(kSet, "DELETE FROM PrnFrmt WHERE OldId = 1 AND DocId = ?", {kind});
    co.exec(
        kSet,
        "INSERT INTO PrnFrmt (PrnFrmtId, NewID, OldId, DocId, FrmtName, RptHdng) VALUES (?, 1, 1, ?, ?, ?)",
        {2000 + kind, kind, layout, heading});
}

void PrintingCompany::Printer(const std::string& name) {
    co.exec(kSet, "DELETE FROM PrintSet");
    co.exec(kSet, "INSERT INTO PrintSet (PrintSetId, NewID, PrintName, LocFldr) VALUES (1, 1, ?, '')",
            {name});
}

void PrintingCompany::InHand(int kind, long key) {
    // The context holds the kind in 16 bits and the key in 32, so larger values would not survive
    // the cast.
    Ctx().intCurDocId = static_cast<std::int16_t>(kind);
    Ctx().lngCurSpId = static_cast<std::int32_t>(key);
}

}  // namespace printing_tests
