// What each state of a document window offers.
#include <gtest/gtest.h>

#include "document/core/DocState.h"

using document::DocPart;
using document::DocState;

namespace {

// The loops below cover just the states listed here, so a new DocState must be added to be
// checked.
constexpr DocState kStates[] = {DocState::Idle, DocState::Viewing, DocState::Adding, DocState::Editing,
                                DocState::Locked};

TEST(DocState, WhileEnteringTheNumberAndTheOtherDocumentsAreShut) {
    for (DocState s : kStates) {
        // Locked counts as entering too: its amounts can still be changed, so it needs Save, while
        // leaving for another document stays shut until the entry ends.
        const bool entering = s == DocState::Adding || s == DocState::Editing || s == DocState::Locked;
        EXPECT_EQ(document::Entering(s), entering);
        for (DocPart p : {DocPart::Number, DocPart::Series, DocPart::New, DocPart::Search})
            EXPECT_EQ(document::Enables(s, p), !entering)
                << static_cast<int>(s) << " part " << static_cast<int>(p);
        for (DocPart p : {DocPart::Save, DocPart::SavePrint, DocPart::Amount, DocPart::LineEntry})
            EXPECT_EQ(document::Enables(s, p), entering)
                << static_cast<int>(s) << " part " << static_cast<int>(p);
        // A way out is always there.
        EXPECT_TRUE(document::Enables(s, DocPart::Cancel));
        EXPECT_TRUE(document::Enables(s, DocPart::Close));
    }
}

TEST(DocState, OnlyAShownDocumentIsEditedDeletedOrPrinted) {
    // The comparison covers both sides: the three parts are on while viewing and off in the four
    // other states, so half-entered data cannot be printed or deleted.
    for (DocState s : kStates)
        for (DocPart p : {DocPart::Edit, DocPart::Delete, DocPart::Print})
            EXPECT_EQ(document::Enables(s, p), s == DocState::Viewing) << static_cast<int>(s);
    // The lines of a shown document scroll but take no typing; idle shows none.
    EXPECT_TRUE(document::Enables(DocState::Viewing, DocPart::Lines));
    // Lines and LineEntry are separate parts for this reason: one shows the grid, the other lets
    // the user type in it.
    EXPECT_FALSE(document::Enables(DocState::Viewing, DocPart::LineEntry));
    EXPECT_FALSE(document::Enables(DocState::Idle, DocPart::Lines));
}

TEST(DocState, ALockedDocumentChangesItsAmountsOnly) {
    // Header is what sets Locked apart from Editing and Adding, which leave it open.
    EXPECT_FALSE(document::Enables(DocState::Locked, DocPart::Header));
    EXPECT_TRUE(document::Enables(DocState::Locked, DocPart::Amount));
    EXPECT_TRUE(document::Enables(DocState::Locked, DocPart::LineEntry));
    EXPECT_TRUE(document::Enables(DocState::Editing, DocPart::Header));
    EXPECT_TRUE(document::Enables(DocState::Adding, DocPart::Header));
}

}  // namespace
