#pragma once
// Rows that tie a document to what its save made, in the year transaction
// file: its engine entries (MdlsDefM) and the documents generated from it
// (System). Read and written through Rows.h.
#include <optional>
#include <string>

#include "platform/base/Date.h"
#include "rules/rows/Rows.h"

namespace rows {

// An engine entry of a document: EngnId 1 voucher, 2 stock, 3 work in progress; LoadOf gives those of a
// document key (MdlFrTrnId).
struct MdlsDefM {
    long MdlDefMId = 0;
    int MdlId = 0;
    std::string MdlEntType;
    std::optional<kv::Date> MdlFrDate, MdlToDate;
    long MdlFrTrnId = 0, MdlToTrnId = 0;
    int EngnId = 0;
    std::string EngnDat, EngnEntType;
    long EngnFrTrnId = 0, EngnToTrnId = 0;

    friend bool operator==(const MdlsDefM&, const MdlsDefM&) = default;
};

// A document generated from a source document; LoadOf gives those of a source key (ScrId).
struct System {
    long SystemId = 0;
    std::string ScrType;
    long ScrId = 0;
    int ScrDocId = 0;
    std::string DstType;
    long DstId = 0;
    int DstDocId = 0;
    std::string SysExt;

    friend bool operator==(const System&, const System&) = default;
};

}  // namespace rows
