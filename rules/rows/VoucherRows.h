#pragma once
// Rows of the account vouchers, in the year transaction file: the header, its
// contra lines, the persons behind a line, the notes of a cash deposit and the
// commission entries that payments settle.
// ActEffect is "1" debit, "2" credit. Read and written through Rows.h.
#include <optional>
#include <string>

#include "platform/base/Date.h"
#include "rules/rows/Rows.h"

namespace rows {

// Voucher header; DocId holds the kind as text.
struct File1 {
    long File1Id = 0;
    std::string DocId, DocPref;
    long DocNo = 0;
    int NewId = 0, OldId = 0;
    std::string SttsId;
    int SManId = 0, LocId = 0;
    std::optional<kv::Date> DocDate;
    std::string DocTime;
    long GrpId = 0, ActId = 0;
    std::string ActEffect;
    double DocAmt = 0;
    std::string DocRmk, ChqNo;
    std::optional<kv::Date> ChqDate;
    long DrawnBank = 0, LnId = 0;
    int LinkId = 0, UserId = 0;
    std::string File1Ext;
    int CostId = 0;

    friend bool operator==(const File1&, const File1&) = default;
};

// Contra line; LoadOf gives the lines of a File1Id.
struct File2 {
    long File2Id = 0, File1Id = 0, GrpId = 0, ActId = 0;
    std::string ActEffect;
    double Amt = 0;
    std::string ChqNo;
    std::optional<kv::Date> ChqDate;
    long DrawnBank = 0;
    std::string DocRmk, File2Ext;
    int ACostId = 0;

    friend bool operator==(const File2&, const File2&) = default;
};

// Person behind a line; LoadOf gives those of a File1Id.
struct File3 {
    long File3Id = 0, File2Id = 0, File1Id = 0, PersId = 0;
    std::string ActEffect;
    double Amt = 0;
    std::string ChqNo;
    std::optional<kv::Date> ChqDate;
    long DrawnBank = 0;
    std::string File3Ext;

    friend bool operator==(const File3&, const File3&) = default;
};

// Notes counted in a cash deposit; LoadOf gives those of a File1Id.
struct File4 {
    long File4Id = 0, File1Id = 0;
    std::string Note;
    double Nos = 0;

    friend bool operator==(const File4&, const File4&) = default;
};

// A commission entry that a payment settles; the voucher finds it through its
// MdlsDefM row.
struct CommEnt {
    long CommEntId = 0;
    std::optional<kv::Date> CommDate;
    double Commission = 0;

    friend bool operator==(const CommEnt&, const CommEnt&) = default;
};

}  // namespace rows
