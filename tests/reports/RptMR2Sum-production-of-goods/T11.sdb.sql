-- The store: 60 of A and 20 of B opened, 50 of A bought on 3 April; the
-- production receipts of April: 10 X with 2 rejected, then 4 Y.
INSERT INTO OpStk (OpStkId, NewID, OldId, DocId, PrdId, Qty, Rate) VALUES (1, 1, 1, 85, 101, 60, 40), (2, 1, 1, 85, 102, 20, 25);
INSERT INTO SP (SPId, NewID, OldId, DocId, DocDate, DocPref, DocNo) VALUES
    (1, 1, 1, 3, '2024-04-03', 'GR', 1), (2, 1, 1, 180, '2024-04-10', 'PR ', 7), (3, 1, 1, 182, '2024-04-18', 'PR', 8);
INSERT INTO SPDet (SPDetId, SPId, SrNo, PrdId, UnitId, Qty, Qty2, Rate) VALUES (1, 1, 1, 101, 901, 50, 0, 40),
    (2, 2, 1, 201, 902, 10, 2, 0), (3, 3, 1, 202, 902, 4, 0, 0);
INSERT INTO SF1 (SF1Id, NewID, OldId, DocId, DocDate) VALUES (1, 1, 1, 3, '2024-04-03'), (2, 1, 1, 180, '2024-04-10'),
    (3, 1, 1, 182, '2024-04-18');
INSERT INTO SF2 (SF2Id, SF1Id, SrNo, PrdId, Qty) VALUES (1, 1, 1, 101, 50), (2, 2, 1, 201, 10), (3, 3, 1, 202, 4);
