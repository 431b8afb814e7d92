-- Sales orders 7 (Ram's Traders for Ravi Stores, two lines, an open one
-- among them, two terms) and 8 (Kiran Mills) of April, 9 of May; purchase
-- order 10 of April with its own number 1.
INSERT INTO SPOrd (SPOrdId, DocPref, DocNo, NewID, OldId, DocId, DocDate, ActId, CNTId, ETVal, DocAmt, DocRmk, SttsId, OrdIsOpen) VALUES
    (7, 'SO', 1, 1, 1, 1, '2024-04-05', 40, 42, 2.5, 1234.5, 'Urgent', '1', '2'),
    (8, 'SO', 2, 1, 1, 1, '2024-04-20', 41, 42, 0, 300, '', '1', '2'),
    (9, 'SO', 3, 1, 1, 1, '2024-05-02', 40, 42, 0, 50, '', '1', '2'),
    (10, 'PO', 1, 1, 1, 2, '2024-04-10', 41, 0, 0, 480, '', '1', '2');
INSERT INTO SPOrdDet (SPOrdDetId, SPOrdId, SrNo, PrdId, Qty, UnitId, Rate, EDVal, STax1Val) VALUES
    (1, 7, 1, 7, 10, 5, 100, 160, 46),
    (2, 7, 2, 1, -1, 6, 25, 0, 0),
    (3, 8, 1, 1, 12, 6, 25, 0, 0),
    (4, 9, 1, 7, 1, 5, 50, 0, 0),
    (5, 10, 1, 7, 4, 5, 120, 0, 0);
INSERT INTO SPOrdTerm (SPOrdTermId, SPOrdId, TermId, TermVal) VALUES
    (1, 7, 1, 'Ex works'),
    (2, 7, 2, '30 days'),
    (3, 8, 1, 'Door delivery');
