-- Two parties and three products of company 1, quantities to three decimals;
-- the link from sales orders to challans and another link.
INSERT INTO ActMst (ActId, ActName, ActGrpId, NewID, OldId, ActType) VALUES
    (31, 'Anand Traders', 4, 1, 1, 'SDR'),
    (32, 'Bharat Steels', 4, 1, 1, 'SDR');
INSERT INTO PrdMst (PrdId, NewID, PrdName, PrdCode, PrdExt1) VALUES
    (1, 1, 'MS Angle 40x40', 'A40', '0032'),
    (2, 1, 'MS Bar 12mm', 'B12', '0032'),
    (3, 1, 'MS Sheet 2mm', 'S02', '0032');
INSERT INTO AgQDef (AgQDefId, NewId, LinkName, DocType1, DocId1, DocType2, DocId2) VALUES
    (1, 1, 'Order to challan', '2', 1, '1', 128),
    (2, 1, 'Order to invoice', '2', 1, '1', 165);
