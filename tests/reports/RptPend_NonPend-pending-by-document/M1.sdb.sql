-- Two parties and three products of company 1.
INSERT INTO ActMst (ActId, ActName, ActGrpId, NewID, OldId, ActType) VALUES
    (31, 'Anand Traders', 4, 1, 1, 'SDR'),
    (32, 'Bharat Steels', 4, 1, 1, 'SDR');
INSERT INTO PrdMst (PrdId, NewID, PrdName, PrdCode) VALUES
    (1, 1, 'MS Angle 40x40', 'A40'),
    (2, 1, 'MS Bar 12mm', 'B12'),
    (3, 1, 'MS Sheet 2mm', 'S02');
