-- Store lines of kind 85 (one of another year, one of kind 84, one of RefId 2), party lines of two parties.
INSERT INTO OpStk (OpStkId, NewID, OldId, DocId, RefId, SrNo, ActId, PrdId, Qty, UnitId, Rate) VALUES
    (1, 1, 1, 85, 1, 1, 0, 4, 10, 901, 50), (2, 1, 1, 85, 1, 2, 0, 7, 2.5, 901, 120.5),
    (3, 1, 1, 85, 1, 3, 0, 9, 40, 902, 12), (4, 1, 2, 85, 1, 1, 0, 4, 99, 901, 1),
    (5, 1, 1, 84, 1, 1, 0, 4, 77, 901, 1), (6, 1, 1, 85, 2, 1, 0, 7, 66, 901, 1);
INSERT INTO OpStkPrty (OpStkPrtyId, NewId, OldId, DocId, RefId, SrNo, ActId, PrdId, Qty, UnitId, Rate, Qty4, UnitId1) VALUES
    (1, 1, 1, 85, 1, 1, 7, 4, 5, 901, 50, 0, 0), (2, 1, 1, 85, 1, 2, 7, 9, 3, 902, 12, 6, 901),
    (3, 1, 1, 85, 1, 1, 8, 7, 1, 901, 100, 0, 0);
