-- Order SO/12 of Bharat Steels (its consignee) with two products offered;
-- challan DC7 offering nothing; schedule 13 of an order not in the file; order
-- SO/14 under the other link.
INSERT INTO SPOrd (SPOrdId, NewID, OldId, DocId, DocPref, DocNo, DocDate, ActId, CNTId, IdMark1, IdMark2) VALUES
    (12, 1, 1, 1, 'SO/', 12, '2024-04-10', 31, 32, 'JW1', 'Red');
INSERT INTO LnkNew1 (LnkNew1Id, NewId, OldId, AgQDefId, DocType, TrnId, DocId, DocPref, DocNo, DocDate, ActId) VALUES
    (1, 1, 1, 1, '2', 12, 1, 'SO/', 12, '2024-04-10', 32),
    (2, 1, 1, 1, '1', 7, 128, 'DC', 7, '2024-04-12', 31),
    (3, 1, 1, 1, '3', 13, 1, 'SO/', 13, '2024-05-02', 0),
    (4, 1, 1, 2, '2', 14, 1, 'SO/', 14, '2024-04-01', 31);
INSERT INTO LnkNew2 (LnkNew2Id, LnkNew1Id, SrNo, PrdId, Qty, Rate) VALUES
    (1, 1, 1, 2, 70, 10),
    (2, 1, 2, 1, 12.5, 1234.5),
    (3, 3, 1, 3, 0.001, 99),
    (4, 4, 1, 1, 1000, 1);
