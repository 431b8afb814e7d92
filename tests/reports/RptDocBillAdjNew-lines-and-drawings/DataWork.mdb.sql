-- Order SO/12 offers MS Angle on two lines, both drawn by challans 501 and
-- 502; its MS Bar line was never drawn in the period.
INSERT INTO TrnTemN (TId, DocDate, DocNo, PrdName, Qty, party) VALUES
    (1, '2024-04-10', 'SO/12', 'MS Angle 40x40', 60, 'Bharat Steels'),
    (2, '2024-04-10', 'SO/12', 'MS Angle 40x40', 40, 'Bharat Steels'),
    (3, '2024-04-10', 'SO/12', 'MS Bar 12mm', 100, 'Bharat Steels');
INSERT INTO TrnDetTemN (TId, TdId, DocDate, DocNo, Qty) VALUES
    (1, 1, '2024-05-02', '501', 30),
    (1, 2, '2024-06-20', '502', 20.5),
    (2, 3, '2024-05-02', '501', 30),
    (2, 4, '2024-06-20', '502', 20.5);
