-- Non-returnable receipts G/1 (Ram's Traders: a fully accepted line and one
-- with 3 rejected) and G/2 (Kiran Mills, all accepted), a returnable receipt
-- of the same month, sales bills S/2 and S/1 (S/2 dated first), a purchase
-- invoice and an issue to production for the press shop.
INSERT INTO SP (SPId, DocPref, DocNo, NewID, OldId, DocId, DocDate, Act1Id, CustId, DiscVal, STaxVal, ETVal,
                AddOthVal, PackChrgVal, LessOthVal, RoundUp) VALUES
    (1, 'G/', 1, 1, 1, 125, '2024-04-05', 7, 0, 0, 0, 0, 0, 0, 0, 0),
    (2, 'G/', 2, 1, 1, 125, '2024-05-10', 8, 0, 0, 0, 0, 0, 0, 0, 0),
    (3, 'R/', 1, 1, 1, 126, '2024-04-06', 7, 0, 0, 0, 0, 0, 0, 0, 0),
    (4, 'S/', 2, 1, 1, 165, '2024-06-01', 7, 7, 10, 40, 2, 5, 3, 1, 0.5),
    (5, 'S/', 1, 1, 1, 165, '2024-06-03', 8, 8, 0, 12, 0, 0, 0, 0, 0),
    (6, 'P/', 1, 1, 1, 170, '2024-07-01', 8, 0, 0, 20, 0, 0, 0, 0, 0),
    (7, 'I/', 1, 1, 1, 179, '2024-08-01', 9, 0, 0, 0, 0, 0, 0, 0, 0),
    (8, 'I/', 2, 1, 1, 179, '2024-08-02', 8, 0, 0, 0, 0, 0, 0, 0, 0);
INSERT INTO SPDet (SPDetId, SPId, SrNo, PrdId, Qty, Qty2, UnitId, Rate, Disc1Val, EDVal, ECessVal, HECessVal) VALUES
    (11, 1, 1, 17, 10, 0, 5, 100, 0, 0, 0, 0),
    (12, 1, 2, 18, 8, 3, 5, 50, 0, 0, 0, 0),
    (21, 2, 1, 18, 5, 0, 5, 60, 0, 0, 0, 0),
    (31, 3, 1, 17, 2, 1, 5, 100, 0, 0, 0, 0),
    (41, 4, 1, 17, 4, 0, 5, 100, 10, 62.4, 1.25, 0.62),
    (42, 4, 2, 18, 2, 0, 5, 50, 0, 16, 0.32, 0.16),
    (51, 5, 1, 18, 3, 0, 5, 40, 0, 0, 0, 0),
    (61, 6, 1, 17, 6, 0, 5, 90, 0, 86.4, 0, 0),
    (71, 7, 1, 17, 1, 0, 5, 0, 0, 0, 0, 0),
    (81, 8, 1, 18, 2, 0, 5, 0, 0, 0, 0, 0);
