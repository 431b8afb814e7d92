-- ACME's material: 30 of A held at the start, 100 of A and 40 of B received
-- on 2 April; back to ACME a sales bill of 8 X, a rejection of 2 X and a
-- bill of 4 Y; a sales bill of X to another party is not ACME's.
INSERT INTO OpStkPrty (OpStkPrtyId, NewId, OldId, DocId, ActId, PrdId, Qty) VALUES (1, 1, 1, 219, 77, 101, 30);
INSERT INTO SP (SPId, NewID, OldId, DocId, DocDate, Act1Id, DocPref, DocNo) VALUES
    (1, 1, 1, 125, '2024-04-02', 77, 'GR ', 1), (2, 1, 1, 165, '2024-04-10', 77, 'SB ', 4),
    (3, 1, 1, 199, '2024-04-12', 77, 'RJ ', 2), (4, 1, 1, 161, '2024-04-15', 77, 'IN', 9),
    (5, 1, 1, 165, '2024-04-16', 78, 'SB ', 5);
INSERT INTO SPDet (SPDetId, SPId, SrNo, PrdId, UnitId, Qty, Rate) VALUES (1, 1, 1, 101, 901, 100, 0),
    (2, 1, 2, 102, 901, 40, 0), (3, 2, 1, 201, 902, 8, 150), (4, 3, 1, 201, 902, 2, 0), (5, 4, 1, 202, 902, 4, 90),
    (6, 5, 1, 201, 902, 9, 150);
INSERT INTO SF1 (SF1Id, NewID, OldId, DocId, DocDate, PartyId) VALUES (1, 1, 1, 125, '2024-04-02', 77),
    (2, 1, 1, 165, '2024-04-10', 77), (3, 1, 1, 199, '2024-04-12', 77), (4, 1, 1, 161, '2024-04-15', 77),
    (5, 1, 1, 165, '2024-04-16', 78);
INSERT INTO SF2 (SF2Id, SF1Id, SrNo, PrdId, Qty) VALUES (1, 1, 1, 101, 100), (2, 1, 2, 102, 40), (3, 2, 1, 201, 8),
    (4, 3, 1, 201, 2), (5, 4, 1, 202, 4), (6, 5, 1, 201, 9);
