-- A disk library of schema 5 as Quillmark 0.9.0 wrote it, dumped by `sqlite3 .dump`: two
-- runs of `quillmark-label --record` on one FAT image made by mkfs.fat, mmd and mcopy (ALPHA.TXT,
-- "Beta long name.txt", DOCS\NOTES.TXT, GAMES\SAVES\OLD\SLOT0.SAV three levels down), the
-- first with a file comment and a disk comment line, the second with a file comment of its
-- own; each printed to a file.
PRAGMA foreign_keys=OFF;
BEGIN TRANSACTION;
CREATE TABLE disk (
  id INTEGER PRIMARY KEY,
  volume TEXT NOT NULL,
  serial INTEGER,
  fingerprint TEXT NOT NULL
);
INSERT INTO disk VALUES(1,'FIVEDISK',1516109829,'4fc1bf55e311054e');
CREATE TABLE disk_read (
  id INTEGER PRIMARY KEY,
  disk_id INTEGER NOT NULL REFERENCES disk (id) ON DELETE CASCADE,
  read_at TEXT NOT NULL,
  drive TEXT NOT NULL,
  target TEXT NOT NULL,
  volume TEXT NOT NULL,
  read_date TEXT NOT NULL,
  serial INTEGER,
  total_bytes INTEGER NOT NULL,
  free_bytes INTEGER NOT NULL,
  files_read INTEGER NOT NULL
, complete INTEGER NOT NULL DEFAULT 1 CHECK (complete IN (0, 1)));
INSERT INTO disk_read VALUES(1,1,'2026-12-21T09:00:26Z','A','old.img','FIVEDISK','12/21/2026',1516109829,1457664,1453568,8,1);
INSERT INTO disk_read VALUES(2,1,'2026-12-21T09:00:26Z','A','old.img','FIVEDISK','12/21/2026',1516109829,1457664,1453568,8,1);
CREATE TABLE entry (
  id INTEGER PRIMARY KEY,
  read_id INTEGER NOT NULL REFERENCES disk_read (id) ON DELETE CASCADE,
  row_number INTEGER NOT NULL,
  name TEXT NOT NULL,
  size INTEGER NOT NULL,
  date INTEGER,
  time INTEGER NOT NULL,
  attributes INTEGER NOT NULL,
  comment TEXT NOT NULL DEFAULT '', directory TEXT NOT NULL DEFAULT '',
  UNIQUE (read_id, row_number)
);
INSERT INTO entry VALUES(1,1,1,'ALPHA.TXT   ',6,23957,18442,32,'alpha on the first read','');
INSERT INTO entry VALUES(2,1,2,'BETALO~1.TXT',5,23957,18442,32,'','');
INSERT INTO entry VALUES(3,1,3,'DOCS        ',0,NULL,18442,16,'','');
INSERT INTO entry VALUES(4,1,4,'FIVEDISK    ',0,NULL,18442,8,'','');
INSERT INTO entry VALUES(5,1,5,'GAMES       ',0,NULL,18442,16,'','');
INSERT INTO entry VALUES(6,1,6,'NOTES.TXT   ',6,23957,18442,32,'','DOCS');
INSERT INTO entry VALUES(7,1,7,'OLD         ',0,NULL,18442,16,'','GAMES\SAVES');
INSERT INTO entry VALUES(8,1,8,'SAVES       ',0,NULL,18442,16,'','GAMES');
INSERT INTO entry VALUES(9,2,1,'ALPHA.TXT   ',6,23957,18442,32,'','');
INSERT INTO entry VALUES(10,2,2,'BETALO~1.TXT',5,23957,18442,32,'','');
INSERT INTO entry VALUES(11,2,3,'DOCS        ',0,NULL,18442,16,'','');
INSERT INTO entry VALUES(12,2,4,'FIVEDISK    ',0,NULL,18442,8,'','');
INSERT INTO entry VALUES(13,2,5,'GAMES       ',0,NULL,18442,16,'','');
INSERT INTO entry VALUES(14,2,6,'NOTES.TXT   ',6,23957,18442,32,'notes on the second read','DOCS');
INSERT INTO entry VALUES(15,2,7,'OLD         ',0,NULL,18442,16,'','GAMES\SAVES');
INSERT INTO entry VALUES(16,2,8,'SAVES       ',0,NULL,18442,16,'','GAMES');
CREATE TABLE disk_comment (
  id INTEGER PRIMARY KEY,
  read_id INTEGER NOT NULL REFERENCES disk_read (id) ON DELETE CASCADE,
  line INTEGER NOT NULL,
  text TEXT NOT NULL,
  UNIQUE (read_id, line)
);
INSERT INTO disk_comment VALUES(1,1,1,'disk line of the first read');
INSERT INTO disk_comment VALUES(2,1,2,'');
INSERT INTO disk_comment VALUES(3,1,3,'');
INSERT INTO disk_comment VALUES(4,1,4,'');
INSERT INTO disk_comment VALUES(5,1,5,'');
INSERT INTO disk_comment VALUES(6,2,1,'');
INSERT INTO disk_comment VALUES(7,2,2,'');
INSERT INTO disk_comment VALUES(8,2,3,'');
INSERT INTO disk_comment VALUES(9,2,4,'');
INSERT INTO disk_comment VALUES(10,2,5,'');
CREATE TABLE print_job (
  id INTEGER PRIMARY KEY,
  read_id INTEGER NOT NULL REFERENCES disk_read (id) ON DELETE CASCADE,
  printed_at TEXT NOT NULL,
  config_name TEXT NOT NULL,
  stock INTEGER NOT NULL,
  format INTEGER NOT NULL,
  copies INTEGER NOT NULL,
  port_target TEXT NOT NULL
, outcome TEXT NOT NULL DEFAULT 'printed'
  CHECK (outcome IN ('printed', 'abandoned', 'failed')));
INSERT INTO print_job VALUES(1,1,'2026-12-21T09:00:26Z','QUILMARK.CFG',1,1,1,'out1.prn','printed');
INSERT INTO print_job VALUES(2,2,'2026-12-21T09:00:26Z','QUILMARK.CFG',1,1,1,'out2.prn','printed');
CREATE TABLE print_excluded (
  print_id INTEGER NOT NULL REFERENCES print_job (id) ON DELETE CASCADE,
  row_number INTEGER NOT NULL,
  PRIMARY KEY (print_id, row_number)
);
PRAGMA writable_schema=ON;
INSERT INTO sqlite_schema(type,name,tbl_name,rootpage,sql)VALUES('table','entry_text','entry_text',0,'CREATE VIRTUAL TABLE entry_text USING fts5 (name, comment, content = ''entry'', content_rowid = ''id'')');
CREATE TABLE IF NOT EXISTS 'entry_text_data'(id INTEGER PRIMARY KEY, block BLOB);
INSERT INTO entry_text_data VALUES(1,X'10180a');
INSERT INTO entry_text_data VALUES(10,X'000000000104040004010101020101030101040101');
INSERT INTO entry_text_data VALUES(137438953473,X'000000690230310202030105616c7068610102020106626574616c6f0202020104646f63730302020108666976656469736b040202010567616d657305020201056e6f74657306020201036f6c6407020201057361766573080202010374787401020301020404020304060a0b090d0a0a080a');
INSERT INTO entry_text_data VALUES(274877906945,X'000000420630616c70686101090201010201056669727374010601010501026f6e010601010301047265616401060101060103746865010601010402027874010303040d0c090b0a');
INSERT INTO entry_text_data VALUES(412316860417,X'000000690230310a02030105616c7068610902020106626574616c6f0a02020104646f63730b02020108666976656469736b0c0202010567616d65730d020201056e6f7465730e020201036f6c640f020201057361766573100202010374787409020301020404020304060a0b090d0a0a080a');
INSERT INTO entry_text_data VALUES(549755813889,X'0000004306306e6f7465730e090201010201026f6e0e060101030104726561640e0601010601067365636f6e640e0601010501037468650e06010104020278740e0303040d090b0d0a');
CREATE TABLE IF NOT EXISTS 'entry_text_idx'(segid, term, pgno, PRIMARY KEY(segid, term)) WITHOUT ROWID;
INSERT INTO entry_text_idx VALUES(1,X'',2);
INSERT INTO entry_text_idx VALUES(2,X'',2);
INSERT INTO entry_text_idx VALUES(3,X'',2);
INSERT INTO entry_text_idx VALUES(4,X'',2);
CREATE TABLE IF NOT EXISTS 'entry_text_docsize'(id INTEGER PRIMARY KEY, sz BLOB);
INSERT INTO entry_text_docsize VALUES(1,X'0205');
INSERT INTO entry_text_docsize VALUES(2,X'0300');
INSERT INTO entry_text_docsize VALUES(3,X'0100');
INSERT INTO entry_text_docsize VALUES(4,X'0100');
INSERT INTO entry_text_docsize VALUES(5,X'0100');
INSERT INTO entry_text_docsize VALUES(6,X'0200');
INSERT INTO entry_text_docsize VALUES(7,X'0100');
INSERT INTO entry_text_docsize VALUES(8,X'0100');
INSERT INTO entry_text_docsize VALUES(9,X'0200');
INSERT INTO entry_text_docsize VALUES(10,X'0300');
INSERT INTO entry_text_docsize VALUES(11,X'0100');
INSERT INTO entry_text_docsize VALUES(12,X'0100');
INSERT INTO entry_text_docsize VALUES(13,X'0100');
INSERT INTO entry_text_docsize VALUES(14,X'0205');
INSERT INTO entry_text_docsize VALUES(15,X'0100');
INSERT INTO entry_text_docsize VALUES(16,X'0100');
CREATE TABLE IF NOT EXISTS 'entry_text_config'(k PRIMARY KEY, v) WITHOUT ROWID;
INSERT INTO entry_text_config VALUES('version',4);
INSERT INTO sqlite_schema(type,name,tbl_name,rootpage,sql)VALUES('table','comment_text','comment_text',0,'CREATE VIRTUAL TABLE comment_text USING fts5 (text, content = ''disk_comment'', content_rowid = ''id'')');
CREATE TABLE IF NOT EXISTS 'comment_text_data'(id INTEGER PRIMARY KEY, block BLOB);
INSERT INTO comment_text_data VALUES(1,X'0a06');
INSERT INTO comment_text_data VALUES(10,X'000000000101010001010101');
INSERT INTO comment_text_data VALUES(137438953473,X'0000003805306469736b0102020105666972737401020601046c696e6501020301026f66010204010472656164010207010374686501020504090a090709');
CREATE TABLE IF NOT EXISTS 'comment_text_idx'(segid, term, pgno, PRIMARY KEY(segid, term)) WITHOUT ROWID;
INSERT INTO comment_text_idx VALUES(1,X'',2);
CREATE TABLE IF NOT EXISTS 'comment_text_docsize'(id INTEGER PRIMARY KEY, sz BLOB);
INSERT INTO comment_text_docsize VALUES(1,X'06');
INSERT INTO comment_text_docsize VALUES(2,X'00');
INSERT INTO comment_text_docsize VALUES(3,X'00');
INSERT INTO comment_text_docsize VALUES(4,X'00');
INSERT INTO comment_text_docsize VALUES(5,X'00');
INSERT INTO comment_text_docsize VALUES(6,X'00');
INSERT INTO comment_text_docsize VALUES(7,X'00');
INSERT INTO comment_text_docsize VALUES(8,X'00');
INSERT INTO comment_text_docsize VALUES(9,X'00');
INSERT INTO comment_text_docsize VALUES(10,X'00');
CREATE TABLE IF NOT EXISTS 'comment_text_config'(k PRIMARY KEY, v) WITHOUT ROWID;
INSERT INTO comment_text_config VALUES('version',4);
CREATE TABLE print_fault (
  id INTEGER PRIMARY KEY,
  noted_at TEXT NOT NULL,
  port_target TEXT NOT NULL,
  job TEXT NOT NULL,
  ended TEXT NOT NULL
);
CREATE INDEX disk_by_serial ON disk (serial, volume);
CREATE INDEX disk_by_fingerprint ON disk (fingerprint);
CREATE INDEX disk_read_by_disk ON disk_read (disk_id);
CREATE TRIGGER entry_text_delete AFTER DELETE ON entry BEGIN
  INSERT INTO entry_text (entry_text, rowid, name, comment)
    VALUES ('delete', old.id, old.name, old.comment);
END;
CREATE TRIGGER entry_text_update AFTER UPDATE ON entry BEGIN
  INSERT INTO entry_text (entry_text, rowid, name, comment)
    VALUES ('delete', old.id, old.name, old.comment);
  INSERT INTO entry_text (rowid, name, comment) VALUES (new.id, new.name, new.comment);
END;
CREATE TRIGGER comment_text_delete AFTER DELETE ON disk_comment BEGIN
  INSERT INTO comment_text (comment_text, rowid, text) VALUES ('delete', old.id, old.text);
END;
CREATE TRIGGER comment_text_update AFTER UPDATE ON disk_comment BEGIN
  INSERT INTO comment_text (comment_text, rowid, text) VALUES ('delete', old.id, old.text);
  INSERT INTO comment_text (rowid, text) VALUES (new.id, new.text);
END;
PRAGMA writable_schema=OFF;
COMMIT;
PRAGMA user_version = 5;
