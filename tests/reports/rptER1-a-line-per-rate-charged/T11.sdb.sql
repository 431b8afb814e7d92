-- April's sales: HR Coil 2,000.00 at 10 % (duty 200.00, cess 2 % 4.00) and
-- Mill Scale 99.99 duty-free on S1; Angle 1,000.00 at 10 % on S2. A sale of
-- May stays out.
INSERT INTO Ex1 (Ex1Id, NewId, OldId, DocType, ExDocId, ExTrnId, ExDocPref, ExDocNo, ExDocDate, ExPrdId, IsPay,
                 ExActId, ExQty, AssVal, ExRate, ExAmt, ETRate, ETAmt, HERate, HEAmt) VALUES
    (1, 1, 1, 'SALE', 165, 21, 'S', 1, '2024-04-05', 601, '1', 601, 40, 2000, 10, 200, 2, 4, 1, 2),
    (2, 1, 1, 'SALE', 165, 21, 'S', 1, '2024-04-05', 602, '1', 601, 10, 99.99, 0, 0, 0, 0, 0, 0),
    (3, 1, 1, 'SALE', 165, 22, 'S', 2, '2024-04-18', 603, '1', 601, 20, 1000, 10, 100, 2, 2, 1, 1),
    (4, 1, 1, 'SALE', 165, 23, 'S', 3, '2024-05-02', 604, '1', 601, 5, 500, 10, 50, 2, 1, 1, 0.5);
