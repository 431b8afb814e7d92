-- Purchase order 10 of Kiran Mills: 4 Kgs of brass rod at 120 less 10 %
-- discount, 2 % packing, duty 16 % with 2 % and 1 % cesses and 4 % VAT; an
-- open line of MS sheet. Its DocAmt stays 0, as the purchase order's save writes it.
INSERT INTO SPOrd (SPOrdId, DocPref, DocNo, NewID, OldId, DocId, DocDate, ActId, CNTId, ETVal, DocAmt, DocRmk, SttsId, OrdIsOpen) VALUES
    (10, 'PO', 1, 1, 1, 2, '2024-04-10', 41, 0, 0, 0, '', '1', '2');
INSERT INTO SPOrdDet (SPOrdDetId, SPOrdId, SrNo, PrdId, Qty, UnitId, Rate, Disc1Rate, Disc1Val, PackChrgRate, PackChrgVal, EDRate, EDVal, ExRate, ExPUnit, HECessRate, HECessVal, STax1Rate, STax1Val, PrdExt3) VALUES
    (5, 10, 1, 7, 4, 5, 120, 10, 48, 2, 8.64, 16, 70.49, 2, 1.41, 1, 0.70, 4, 17.63, '20'),
    (6, 10, 2, 1, -1, 6, 25, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 4, 0, '20');
INSERT INTO SPOrdTerm (SPOrdTermId, SPOrdId, TermId, TermVal) VALUES (1, 10, 1, 'Ex works');
