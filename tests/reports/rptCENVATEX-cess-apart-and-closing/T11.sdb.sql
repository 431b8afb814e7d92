-- Openings 1,000 / 20 / 10; a purchase of April crediting 700 / 14 / 7 and a
-- considered sale of May debiting 100 / 2 / 1; a sale not considered and a
-- purchase of June stay out.
INSERT INTO ExOpBal (ExOpBalId, NewId, OldId, OpDate, ExAmt, ETAmt, HECessAmt) VALUES
    (1, 1, 1, '2024-04-01', 1000, 20, 10);
INSERT INTO Ex1 (Ex1Id, NewId, OldId, DocType, ExDocId, ExTrnId, ExDocPref, ExDocNo, ExDocDate, ExPrdId, IsPay,
                 ExActId, ExQty, AssVal, ExRate, ExAmt, ETRate, ETAmt, HERate, HEAmt) VALUES
    (1, 1, 1, 'PURC', 170, 11, 'P', 1, '2024-04-03', 503, '', 502, 100, 7000, 10, 700, 2, 14, 1, 7),
    (2, 1, 1, 'SALE', 165, 21, 'S', 1, '2024-05-10', 501, '1', 501, 10, 1000, 10, 100, 2, 2, 1, 1),
    (3, 1, 1, 'SALE', 165, 22, 'S', 2, '2024-05-20', 502, '2', 501, 5, 500, 10, 50, 2, 1, 1, 0.5),
    (4, 1, 1, 'PURC', 170, 12, 'P', 2, '2024-06-03', 503, '', 502, 10, 1000, 10, 100, 2, 2, 1, 1);
