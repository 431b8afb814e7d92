-- The company's heading.
INSERT INTO NewMst (NewId, NewName, NewAdd1, NewAdd2, NewCity, NewZip, NewPhone) VALUES
    (1, 'Shree Metals', '12, Industrial Estate', 'Bhosari', 'Pune', '411026', '020-2712345');
