-- Wheel X: 20 made on 1 April, 10 sold at 50 with duty at 16 per cent on
-- 2 April, 15 made and 5 sold at 60 on 10 April, and a sale in May.
INSERT INTO SP (SPId, NewID, OldId, DocId, DocDate, Act1Id, DocPref, DocNo) VALUES
    (1, 1, 1, 180, '2024-04-01', 0, 'PR', 1), (2, 1, 1, 165, '2024-04-02', 77, 'SB', 4),
    (3, 1, 1, 182, '2024-04-10', 0, 'PR', 2), (4, 1, 1, 161, '2024-04-10', 77, 'IN', 9),
    (5, 1, 1, 165, '2024-05-03', 77, 'SB', 5);
INSERT INTO SPDet (SPDetId, SPId, SrNo, PrdId, Qty, Rate, ExRate, ExVal, ECessVal, HECessVal) VALUES
    (1, 1, 1, 201, 20, 0, 0, 0, 0, 0), (2, 2, 1, 201, 10, 50, 16, 80, 1.6, 0.8),
    (3, 3, 1, 201, 15, 0, 0, 0, 0, 0), (4, 4, 1, 201, 5, 60, 16, 48, 0.96, 0.48),
    (5, 5, 1, 201, 2, 50, 16, 16, 0.32, 0.16);
