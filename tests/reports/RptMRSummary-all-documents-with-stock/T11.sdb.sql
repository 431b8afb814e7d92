-- Order SO12 of ACME offering 10 gear boxes, of which 3 were drawn before the
-- as-on date and 2 after it; its schedule S4 offering 5. 100 kg of rod in stock.
INSERT INTO SPOrd (SPOrdId, NewID, OldId, DocId, DocPref, DocNo, DocDate, ActId, CNTId) VALUES
    (12, 1, 1, 1, 'SO', 12, '2024-04-10', 31, 31);
INSERT INTO SPOrdSch (SpOrdSchId, SchPref, SchNo, SPOrdId, DocId, SchDate) VALUES (4, 'S', 4, 12, 1, '2024-04-15');
INSERT INTO LnkNew1 (LnkNew1Id, NewId, OldId, AgQDefId, DocType, TrnId, DocId, DocPref, DocNo, DocDate, ActId) VALUES
    (1, 1, 1, 1, '2', 12, 1, 'SO', 12, '2024-04-10', 31),
    (2, 1, 1, 1, '3', 4, 1, 'S', 4, '2024-04-15', 31);
INSERT INTO LnkNew2 (LnkNew2Id, LnkNew1Id, SrNo, PrdId, Qty, Rate) VALUES
    (1, 1, 1, 1, 10, 500),
    (2, 2, 1, 1, 5, 510);
INSERT INTO LnkTrn1 (LnkTrn1Id, NewId, OldId, AgQDefId, DocType, TrnId, DocId, DocDate) VALUES
    (1, 1, 1, 1, '1', 70, 128, '2024-04-20'),
    (2, 1, 1, 1, '1', 71, 128, '2024-06-01');
INSERT INTO LnkTrn2 (LnkTrn2Id, LnkTrn1Id, NewId, OldId, AgQDefId, DocType, TrnId) VALUES
    (1, 1, 1, 1, 1, '2', 12),
    (2, 2, 1, 1, 1, '2', 12);
INSERT INTO LnkTrn3 (LnkTrn3Id, LnkTrn2Id, LnkTrn1Id, SrNo, PrdId, Qty) VALUES
    (1, 1, 1, 1, 1, 3),
    (2, 2, 2, 1, 1, 2);
INSERT INTO OpStk (OpStkId, PrdId, Qty, DocId, NewID, OldId) VALUES (1, 3, 100, 85, 1, 1);
