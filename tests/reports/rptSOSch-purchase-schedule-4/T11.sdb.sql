-- Open sales order 7 (Ram's Traders) with its schedule 3: the rod in two
-- periods of June, the sheet without periods; purchase order 10 (Kiran
-- Mills) with its schedule 4 of one period.
INSERT INTO SPOrd (SPOrdId, DocPref, DocNo, NewID, OldId, DocId, DocDate, ActId, SttsId, OrdIsOpen) VALUES
    (7, 'SO', 1, 1, 1, 1, '2024-04-05', 40, '1', '1'),
    (10, 'PO', 1, 1, 1, 2, '2024-04-10', 41, '1', '1');
INSERT INTO SPOrdSch (SpOrdSchId, SchPref, SchNo, SPOrdId, DocId, SchDate, SchFrDt, SchToDt, SchRmk) VALUES
    (3, '', 1, 7, 1, '2024-05-20', '2024-06-01', '2024-07-31', 'By road'),
    (4, '', 1, 10, 2, '2024-05-21', '2024-06-01', '2024-06-30', '');
INSERT INTO SPOrdSchD (SpOrdSchDId, SPOrdSchId, SrNo, DetPrdId, SchType, PrdQty, PrdRate) VALUES
    (31, 3, 1, 7, '3', 12, 50),
    (32, 3, 2, 1, '', 0, 25),
    (41, 4, 1, 7, '2', 8, 120);
INSERT INTO PrdSch (PrdSchId, SpOrdSchDId, SpOrdSchId, SchPrdId, SchMonth, SchFrDt, SchToDt, SchQty, PrdSchRmk) VALUES
    (311, 31, 3, 7, 6, '2024-06-16', '2024-06-30', 7, '1'),
    (312, 31, 3, 7, 6, '2024-06-01', '2024-06-15', 5, '1'),
    (411, 41, 4, 7, 6, '2024-06-01', '2024-06-30', 8, '1');
