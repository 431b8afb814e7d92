-- A purchase invoice with its party's bill, its add-other charge in SurVal and
-- its footer discount and VAT outside its net; every column shown.
INSERT INTO SP (SPId, DocId, DocDate, DocPref, DocNo, Act1Id, BillNo, BillDate, STaxVal, SurVal, DiscVal, TransIns)
VALUES (1, 170, '2024-04-05', 'PI/', 3, 501, ' INV/7 ', '2024-04-02', 40, 5, 10, 1);
INSERT INTO SPDet (SPDetId, SPId, SrNo, Qty, Rate, STax1Rate, STax1Val, PrdExt5, Qty3)
VALUES (1, 1, 1, 4, 25, 5, 5, '11', 1);
