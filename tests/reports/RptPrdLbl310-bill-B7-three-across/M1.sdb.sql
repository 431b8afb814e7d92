-- Two products in kilograms; the bolts carry a VAT rate on the bill.
INSERT INTO UnitMst (UnitId, UnitName, UnitSName) VALUES (1, 'Kilogram', 'Kg');
INSERT INTO PrdMst (PrdId, NewID, PrdName, PrdCode, PrdUnit1Id, PrdExt1) VALUES
    (1, 1, 'Hex Bolt M8', 'B8', 1, ''),
    (2, 1, 'Nut M8', 'N8', 1, '');
