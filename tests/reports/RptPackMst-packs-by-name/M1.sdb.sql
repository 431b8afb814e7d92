INSERT INTO PackMst (TypeId, PackType) VALUES (1, 'Wooden Box');
INSERT INTO PackMst (TypeId, PackType) VALUES (2, 'Bag');
INSERT INTO PackMst (TypeId, PackType) VALUES (5, 'Carton');
