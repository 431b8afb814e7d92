-- Hundi A12 of the party over three sales bills, and hundi B12 of the same
-- party, which the selection leaves out.
INSERT INTO Hundi1 (Hundi1Id, NewId, OldId, LocId, GdnId, DocPref, DocNo, DocDate, ActId1, ActId2) VALUES
    (1, 1, 1, 0, 0, 'A', 12, '2024-06-03', 57, 58),
    (2, 1, 1, 0, 0, 'B', 12, '2024-06-04', 57, 58);
INSERT INTO Hundi2 (Hundi2Id, Hundi1Id, SrNo, DocId, DocPref, DocNo, DocDate, DocAmt, SPid, PONo) VALUES
    (1, 1, 1, 165, 'S/', 101, '2024-05-02', 1098, 11, 'PO-7'),
    (2, 1, 2, 165, 'S/', 102, '2024-05-09', 1000.25, 12, ''),
    (3, 1, 3, 165, 'S/', 104, '2024-05-20', 250.5, 14, 'PO-9'),
    (4, 2, 1, 165, 'S/', 103, '2024-05-12', 999, 13, '');
