-- The company's heading, an apostrophe in its name.
INSERT INTO NewMst (NewId, NewName, NewAdd1, NewAdd2, NewCity, NewZip, NewPhone) VALUES
    (1, 'Ram''s Traders', '12, Industrial Estate', 'Bhosari', 'Pune', '411026', '020-2712345');
