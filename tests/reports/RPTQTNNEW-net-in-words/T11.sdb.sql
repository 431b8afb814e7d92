-- Quotation Q 12 to Ram's Traders: a line with discount and tax, a line
-- without, and two terms; quotation 13 and sales bill 14 are not printed.
INSERT INTO SP (SPId, DocPref, DocNo, NewID, OldId, DocId, DocDate, Act1Id, BillNo, DocRmk) VALUES
    (12, 'Q', 12, 1, 1, 77, '2024-04-05', 40, 'Enq''s 4', 'Valid for a month'),
    (13, 'Q', 13, 1, 1, 77, '2024-04-06', 40, '', ''),
    (14, 'Q', 12, 1, 1, 161, '2024-04-06', 40, '', '');
INSERT INTO SPDet (SPDetId, SPId, SrNo, PrdId, Qty, UnitId, Rate, Disc1Rate, Disc1Val, Disc2Rate, Disc2Val, PrdExt5) VALUES
    (1, 12, 1, 7, 4, 5, 250, 5, 50, 4.74, 45, '11'),
    (2, 12, 2, 1, 2.5, 6, 100, 0, 0, 0, 0, ''),
    (3, 13, 1, 1, 1, 6, 10, 0, 0, 0, 0, ''),
    (4, 14, 1, 1, 1, 6, 99, 0, 0, 0, 0, '');
INSERT INTO SPTerm (SPTermId, SPId, TermId, TermVal) VALUES
    (1, 12, 1, 'Ex works'),
    (2, 12, 2, 'Ram''s usual 30 days'),
    (3, 13, 1, 'Door delivery');
