#pragma once
// Walks back along the links a document was built from, and small lookups on
// the document definitions and settings. The walks read the year file, the
// lookups the master, definitions and settings files of the working context;
// database failures reach the caller.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

// The offer row (LnkNew1Id) that the document (its key and class "1", "2" or
// "3") reaches steps - 1 links back: each pass takes the document's first
// link and, when the source offered under that definition, that offer; the
// latest offer found stands. A pass on a document made without links changes
// nothing; a document with a link header but no link ends the walk. Fewer
// than 2 steps give 0 without reading.
std::int64_t GetLinkSrc(int steps, std::int64_t docKey, std::string_view docClass);

// The same walk along the product's links, answering the product's line
// number (SrNo) in the offer found; 0 when none.
int GetLinkSrcPrd(int steps, std::int64_t prdId, std::int64_t docKey, std::string_view docClass);

// Whether the company's validation switch of the document kind is on: its
// DocValid text starts with "1". No row is off.
bool IsDocValid(std::int16_t newId, std::string_view docType, std::int16_t docId);

// DocName / ERPMdlName of the kind in its class (ERPDocType, trimmed); "" when unknown.
std::string GetDocName(std::int16_t docId, std::string_view erpDocType);
std::string GetDocMdlName(std::int16_t docId, std::string_view erpDocType);
// The kind of that name (trimmed, any case) within the module; 0 when unknown.
std::int16_t GetDocIdByName(std::string_view docName, std::int16_t mdlId);
// The kinds whose DocIdDef class is in the list ("'SALE','DLCH'"), joined
// with commas; "" when none.
std::string GetDocIdsOfTypes(std::string_view typeList);

// The print format chosen for a kind in the open company: the format name and
// the report heading. With mode 1 the name is a report layout of the program
// folder: a name that is not a bare file name, or names no layout there, comes
// back empty.
std::array<std::string, 2> GetPrnFrmt(std::int16_t docId, int mode, std::string_view erpDocType);
