-- The buyer with its address, and the two products of the bill.
INSERT INTO ActMst (ActId, ActName, ActGrpId, NewID, OldId, ActType) VALUES
    (40, 'Kirloskar Pumps', 4, 1, 0, '');
INSERT INTO ActDet (ActId, MAdd1, MAdd2, MCity) VALUES
    (40, 'Plot 9, MIDC', 'Bhosari', 'Pune');
INSERT INTO PrdMst (PrdId, PrdName, NewID) VALUES
    (7, 'Brake Disc 300 mm', 1),
    (8, 'Hex Bolt M12', 1);
