INSERT INTO SP (SPId, NewId, OldId, DocId, DocPref, DocNo, DocDate, Act1Id, BillNo, BillDate) VALUES (41, 1, 1, 8, 'PV', 12, '2024-06-20', 703, 'B-55', '2024-06-15');
