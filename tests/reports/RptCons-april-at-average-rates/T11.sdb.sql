-- A's average rate is 40 from 1 April and 44 from 20 April; B has none.
-- Consumed in April: 5 A issued on 10 April, 4 B sent for processing on 12
-- April, 2 A issued automatically on 21 April; a batch issue of 9 A and an
-- issue of May are not part of it.
INSERT INTO WTRate (WTRId, NewID, WTDate, PrdId, WTRate, BalQty) VALUES (1, 1, '2024-04-01', 101, 40, 100),
    (2, 1, '2024-04-20', 101, 44, 80);
INSERT INTO SP (SPId, NewID, OldId, DocId, DocDate, DocPref, DocNo) VALUES
    (1, 1, 1, 179, '2024-04-10', 'IP', 1), (2, 1, 1, 130, '2024-04-12', 'DP', 3),
    (3, 1, 1, 179, '2024-04-21', 'Auto', 1), (4, 1, 1, 181, '2024-04-15', 'IB', 1),
    (5, 1, 1, 179, '2024-05-02', 'IP', 2);
INSERT INTO SPDet (SPDetId, SPId, SrNo, PrdId, Qty) VALUES (1, 1, 1, 101, 5), (2, 2, 1, 102, 4),
    (3, 3, 1, 101, 2), (4, 4, 1, 101, 9), (5, 5, 1, 101, 6);
