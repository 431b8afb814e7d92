-- A company whose name holds an apostrophe.
INSERT INTO NewMst (NewId, NewName, NewAdd1, NewAdd2, NewCity, NewZip, NewPhone) VALUES
    (1, 'Sharma''s Steel', '12, Industrial Estate', 'Bhosari', 'Pune', '411026', '020-2712345');
