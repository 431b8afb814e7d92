-- The company's heading.
INSERT INTO NewMst (NewId, NewName, NewAdd1, NewAdd2, NewCity, NewZip, NewPhone) VALUES
    (1, 'Shree Metals', 'Plot 14, MIDC', '', 'Pune', '411019', '020-2712345');
