#pragma once
// The production documents a document makes by itself (the automatic issue
// to and receipt from production): their keys found again through the System
// tie of their source, and their removal with the source. One place for the
// sales bill and the dispatch.
namespace db {
class Connection;
}

namespace docs {

// Kinds of the automatic production documents.
inline constexpr int kProdIssue = 179;
inline constexpr int kProdReceipt = 180;
inline constexpr int kAutoIssue = 500;

// Keys of one automatic document and of the rows that tie it to its source.
struct AutoDocKeys {
    long spId = 0;
    long mdlStockId = 0, sf1Id = 0;  // cross-reference of its stock movement
    long mdlWipId = 0, psf1Id = 0;   // cross-reference of its work-in-progress movement
    long systemId = 0;               // its tie to the source
    friend bool operator==(const AutoDocKeys&, const AutoDocKeys&) = default;
};

// The automatic document of the kind that the source (srcDocId, srcKey) made;
// all 0 when it has none.
AutoDocKeys FindAutoDoc(const db::Connection& cnTrn, int srcDocId, long srcKey, int kind);

// Removes the automatic document with its stock, work-in-progress,
// cross-reference and tie rows; keys of 0 remove nothing.
void DeleteAutoDoc(db::Connection& cnTrn, const AutoDocKeys& k);

}  // namespace docs
